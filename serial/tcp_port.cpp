#include "serial/tcp_port.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "seams/port_texts.h"
#include "serial/network_address.h"
#include "serial/port_io.h"

namespace zb {
namespace {

using port_io::Count;
using port_io::PortLabel;

constexpr int kHighestNumber = 255;

// Why a connection did not come up; the socket is still trying when the wait ran out.
std::string ConnectFailureText(const QTcpSocket& socket) {
    if (socket.state() == QAbstractSocket::HostLookupState ||
        socket.state() == QAbstractSocket::ConnectingState)
        return port_text::kTcpNoAnswer;
    switch (socket.error()) {
        case QAbstractSocket::HostNotFoundError:
            return port_text::kTcpHostNotFound;
        case QAbstractSocket::ConnectionRefusedError:
            return port_text::kTcpRefused;
        case QAbstractSocket::SocketTimeoutError:
            return port_text::kTcpNoAnswer;
        default:
            return std::string(port_text::kTcpConnectFailed) + " (" +
                   socket.errorString().toStdString() + ")";
    }
}

}  // namespace

TcpSerialPort::TcpSerialPort(PortResolver& resolver, int connectWaitMs)
    : resolver_(resolver), connectWaitMs_(connectWaitMs) {}

TcpSerialPort::~TcpSerialPort() {
    if (socket_) socket_->abort();
}

std::string TcpSerialPort::Name() const {
    return PortLabel(commPort_, open_ ? device_ : resolver_.DeviceFor(commPort_));
}

void TcpSerialPort::Refuse(const std::string& why) const {
    throw PortError(Name() + ": " + why);
}

void TcpSerialPort::ThrowPendingOrClosed() {
    if (!failure_.empty()) throw PortError(TakeFailure());
    Refuse(port_text::kNotOpen);
}

std::string TcpSerialPort::TakeFailure() {
    NoticeLoss();
    std::string text;
    text.swap(failure_);
    return text;
}

bool TcpSerialPort::PortOpen() const {
    return open_ && socket_->state() == QAbstractSocket::ConnectedState;
}

// The socket leaves the connected state by itself when the far side closes or resets the
// connection (seen by a getter's read, or by the event loop). Once closed it watches nothing,
// so a lost connection costs no processor time.
void TcpSerialPort::NoticeLoss() {
    if (!open_ || socket_->state() == QAbstractSocket::ConnectedState) return;
    open_ = false;
    const QByteArray waiting = socket_->readAll();
    leftover_.append(waiting.constData(), static_cast<std::size_t>(waiting.size()));
    failure_ = PortLabel(commPort_, device_) + ": " + port_text::kTcpLost;
    socket_->abort();
}

// Takes in what has arrived and sends what is queued, without waiting: a zero wait only looks
// at the socket. Reading first keeps the bytes that came before a failing write.
void TcpSerialPort::Pump() {
    if (!open_) return;
    if (socket_->state() == QAbstractSocket::ConnectedState) socket_->waitForReadyRead(0);
    if (socket_->state() == QAbstractSocket::ConnectedState && socket_->bytesToWrite() > 0)
        socket_->waitForBytesWritten(0);
    NoticeLoss();
}

void TcpSerialPort::SetCommPort(int number) {
    NoticeLoss();
    if (open_ || connecting_) Refuse(port_text::kNumberWhileOpen);
    if (number < 1 || number > kHighestNumber)
        throw PortError(PortLabel(number, "") + ": " + port_text::kBadNumber);
    commPort_ = number;
}

void TcpSerialPort::SetSettings(const std::string& text) {
    NoticeLoss();
    std::string why;
    std::optional<PortSettings> parsed = ParseSettings(text, &why);
    if (!parsed) Refuse(why);
    settings_ = *parsed;  // the device server sets the line; kept to be reported
}

void TcpSerialPort::SetHandshaking(int mode) {
    NoticeLoss();
    if (mode < 0 || mode > 3)
        Refuse(std::string(port_text::kFlowRange) + ": " + std::to_string(mode));
    handshaking_ = mode;
}

void TcpSerialPort::SetInputLen(int length) {
    if (length < 0) Refuse(std::string(port_text::kInputLen) + ": " + std::to_string(length));
    inputLen_ = length;
}

// Waits for the connection in an event loop of its own, so that timers (the console's tick)
// and painting go on; the operator's clicks and keys wait until the port has opened or been
// refused, so nothing can act on the port half-way.
void TcpSerialPort::Connect(const std::string& device) {
    std::string why;
    std::optional<NetworkAddress> address = ParseNetworkDevice(device, why);
    if (!address) throw PortError(PortLabel(commPort_, device) + ": " + why);

    socket_ = std::make_unique<QTcpSocket>();
    QEventLoop wait;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(socket_.get(), &QAbstractSocket::connected, &wait, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QAbstractSocket::errorOccurred, &wait, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &wait, &QEventLoop::quit);
    connecting_ = true;
    socket_->connectToHost(QString::fromStdString(address->host),
                           static_cast<quint16>(address->port));
    const auto underway = [this] {
        return socket_->state() == QAbstractSocket::HostLookupState ||
               socket_->state() == QAbstractSocket::ConnectingState;
    };
    // A refusal on the loopback can come back before connectToHost returns.
    if (underway()) {
        deadline.start(connectWaitMs_);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    connecting_ = false;
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        why = ConnectFailureText(*socket_);
        socket_->abort();
        throw PortError(PortLabel(commPort_, device) + ": " + why);
    }
    // Command frames are a few bytes each: send them at once.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    device_ = device;
    open_ = true;
}

void TcpSerialPort::SetPortOpen(bool open) {
    NoticeLoss();
    if (connecting_ || (open && open_)) Refuse(port_text::kAlreadyOpen);
    // The operator acts on the port: an earlier failure and what it left behind are past.
    failure_.clear();
    leftover_.clear();
    if (!open) {
        if (open_) socket_->abort();
        open_ = false;
        return;
    }
    const std::string device = resolver_.DeviceFor(commPort_);
    if (device.empty()) Refuse(port_text::kNoDevice);
    Connect(device);
}

int TcpSerialPort::InBufferCount() {
    Pump();
    if (!open_) return Count(static_cast<qint64>(leftover_.size()));
    return Count(socket_->bytesAvailable());
}

std::string TcpSerialPort::Input() {
    Pump();
    if (!open_) {
        if (leftover_.empty()) ThrowPendingOrClosed();
        return port_io::TakeHeld(leftover_, inputLen_);
    }
    return port_io::TakeWaiting(*socket_, inputLen_);
}

void TcpSerialPort::Output(const std::string& frame) {
    Pump();
    if (!open_) ThrowPendingOrClosed();
    const qint64 size = static_cast<qint64>(frame.size());
    if (socket_->write(frame.data(), size) != size) Refuse(port_text::kWriteRefused);
    Pump();
    if (!open_) ThrowPendingOrClosed();
}

int TcpSerialPort::OutBufferCount() {
    Pump();
    if (!open_) ThrowPendingOrClosed();
    return Count(socket_->bytesToWrite());
}

void TcpSerialPort::SetDTREnable(bool high) {
    (void)high;  // a network connection has no DTR line; closed, there is nothing to keep
    NoticeLoss();
    if (open_) Refuse(port_text::kDtr);
}

}  // namespace zb
