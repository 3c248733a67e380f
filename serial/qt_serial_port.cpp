#include "serial/qt_serial_port.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QThread>
#include <algorithm>

#include "seams/port_texts.h"
#include "serial/native_port.h"
#include "serial/port_io.h"

namespace zb {
namespace {

using port_io::Count;
using port_io::PortLabel;
using port_io::TakeHeld;
using port_io::TakeWaiting;

// Read rounds per poll: each takes one chunk of QSerialPort's buffer size.
constexpr int kReadRounds = 64;
// Opening a port that is busy: attempts, and the pause between them.
constexpr int kOpenAttempts = 4;
constexpr unsigned long kOpenRetryMs = 25;

struct ParityLetter {
    char letter;
    QSerialPort::Parity parity;
};
constexpr ParityLetter kParities[] = {
    {'e', QSerialPort::EvenParity}, {'o', QSerialPort::OddParity},   {'n', QSerialPort::NoParity},
    {'m', QSerialPort::MarkParity}, {'s', QSerialPort::SpaceParity},
};

QSerialPort::Parity ParityOf(char letter) {
    for (const ParityLetter& p : kParities)
        if (p.letter == letter) return p.parity;
    return QSerialPort::NoParity;
}

QSerialPort::StopBits StopBitsOf(const std::string& text) {
    if (text == "2") return QSerialPort::TwoStop;
    if (text == "1.5") return QSerialPort::OneAndHalfStop;
    return QSerialPort::OneStop;
}

QSerialPort::FlowControl FlowOf(int mode) {
    if (mode == 1) return QSerialPort::SoftwareControl;
    if (mode == 0) return QSerialPort::NoFlowControl;
    return QSerialPort::HardwareControl;  // 2, and 3 together with XON/XOFF set natively
}

// The failures that mean the device is gone (Qt 6.4 keeps such a port "open" and may report
// them endlessly).
bool MeansDeviceGone(QSerialPort::SerialPortError error) {
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
           error == QSerialPort::WriteError;
}

std::string OpenFailureText(const QSerialPort& port, const std::string& device) {
    // QSerialPort takes its lock before it looks at the device, so a missing device can come
    // back as a lock failure.
#ifndef Q_OS_WIN
    if (!QFileInfo::exists(QString::fromStdString(device))) return port_text::kNotFound;
#endif
    switch (port.error()) {
        case QSerialPort::DeviceNotFoundError:
            return port_text::kNotFound;
        case QSerialPort::PermissionError:
            // Qt reports a port locked by another program as a permission error too.
            return native::Accessible(device) ? port_text::kInUse : port_text::kDenied;
        case QSerialPort::OpenError:
            return port_text::kAlreadyOpen;
        case QSerialPort::UnsupportedOperationError:
            return port_text::kUnsupported;
        default:
            return std::string(port_text::kOpenFailed) + " (" + port.errorString().toStdString() +
                   ")";
    }
}

}  // namespace

QtSerialPort::QtSerialPort(PortResolver& resolver)
    : resolver_(resolver), port_(std::make_unique<QSerialPort>()) {
    ApplySettings(settings_);
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, port_.get(),
                     [this](QSerialPort::SerialPortError error) {
                         if (!MeansDeviceGone(error) || failed_ || !port_->isOpen()) return;
                         failed_ = true;
                         // Closing here would delete the notifier that is reporting: close on
                         // the next turn of the event loop, or at the next getter.
                         QMetaObject::invokeMethod(
                             port_.get(), [this] { CloseFailedDevice(); }, Qt::QueuedConnection);
                     });
}

QtSerialPort::~QtSerialPort() {
    // Closing may still report; nothing of this object may answer by then.
    QObject::disconnect(port_.get(), nullptr, nullptr, nullptr);
    port_->close();
}

std::string QtSerialPort::Name() const {
    return PortLabel(commPort_, port_->isOpen() ? device_ : resolver_.DeviceFor(commPort_));
}

void QtSerialPort::Refuse(const std::string& why) const {
    throw PortError(Name() + ": " + why);
}

void QtSerialPort::ThrowPendingOrClosed() {
    if (!failure_.empty()) throw PortError(TakeFailure());
    Refuse(port_text::kNotOpen);
}

std::string QtSerialPort::TakeFailure() {
    std::string text;
    text.swap(failure_);
    return text;
}

bool QtSerialPort::PortOpen() const {
    return port_->isOpen() && !failed_;
}

void QtSerialPort::CloseFailedDevice() {
    if (!failed_) return;
    failed_ = false;
    const QByteArray waiting = port_->readAll();
    leftover_.append(waiting.constData(), static_cast<std::size_t>(waiting.size()));
    failure_ = PortLabel(commPort_, device_) + ": " + port_text::kGone;
    port_->close();
    port_->clearError();
}

// Moves queued bytes out and waiting bytes in without the event loop, and notices a device
// that has hung up.
void QtSerialPort::Pump() {
    if (!port_->isOpen()) return;
    if (port_->bytesToWrite() > 0) port_->waitForBytesWritten(0);
    for (int round = 0; round < kReadRounds && !failed_; ++round) {
        native::Input input = native::PollInput(port_->handle());
        if (input == native::Input::HungUp) failed_ = true;
        if (input != native::Input::Data || !port_->waitForReadyRead(0)) break;
    }
    if (port_->error() == QSerialPort::TimeoutError) port_->clearError();
    CloseFailedDevice();
}

void QtSerialPort::SetCommPort(int number) {
    CloseFailedDevice();  // a failure reported but not yet handled
    if (port_->isOpen()) Refuse(port_text::kNumberWhileOpen);
    if (number < 1 || number > kHighestNumber)
        throw PortError(PortLabel(number, "") + ": " + port_text::kBadNumber);
    commPort_ = number;
}

bool QtSerialPort::ApplySettings(const PortSettings& s) {
    bool ok = port_->setBaudRate(static_cast<qint32>(s.speed));
    ok = port_->setParity(ParityOf(s.parity)) && ok;
    ok = port_->setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)) && ok;
    ok = port_->setStopBits(StopBitsOf(s.stopBits)) && ok;
    if (ok && port_->isOpen())
        ok = native::FramingInForce(port_->handle(), s.dataBits, s.parity, s.stopBits == "2") &&
             native::SetFlow(port_->handle(), handshaking_);
    port_->clearError();
    return ok;
}

void QtSerialPort::SetSettings(const std::string& text) {
    CloseFailedDevice();  // a failure reported but not yet handled
    std::string why;
    std::optional<PortSettings> parsed = ParseSettings(text, &why);
    if (!parsed) Refuse(why);
    if (parsed->dataBits < 5) Refuse(port_text::kDataBits);
#ifndef Q_OS_WIN
    if (parsed->stopBits == "1.5") Refuse(port_text::kStopBits);
#endif
    if (!ApplySettings(*parsed)) {
        ApplySettings(settings_);
        Refuse(std::string(port_text::kSettingsRefused) + " (\"" + text + "\")");
    }
    settings_ = *parsed;
}

bool QtSerialPort::ApplyHandshaking(int mode) {
    bool ok = port_->setFlowControl(FlowOf(mode));
    if (ok && port_->isOpen()) ok = native::SetFlow(port_->handle(), mode);
    port_->clearError();
    return ok;
}

void QtSerialPort::SetHandshaking(int mode) {
    CloseFailedDevice();  // a failure reported but not yet handled
    if (mode < 0 || mode > 3)
        Refuse(std::string(port_text::kFlowRange) + ": " + std::to_string(mode));
    if (mode == 3 && !native::CanFlowBoth()) Refuse(port_text::kFlowBoth);
    if (!ApplyHandshaking(mode)) {
        ApplyHandshaking(handshaking_);
        Refuse(port_text::kFlowRefused);
    }
    handshaking_ = mode;
}

void QtSerialPort::SetInputLen(int length) {
    if (length < 0) Refuse(std::string(port_text::kInputLen) + ": " + std::to_string(length));
    inputLen_ = length;
}

// A port another program holds only for a moment (a modem manager probing a new adapter, a
// lock being taken) is tried again a few times before it counts as in use.
bool QtSerialPort::OpenWithRetries() {
    for (int attempt = 1;; ++attempt) {
        if (port_->open(QIODevice::ReadWrite)) return true;
        if (port_->error() != QSerialPort::PermissionError || attempt == kOpenAttempts)
            return false;
        port_->clearError();
        QThread::msleep(kOpenRetryMs);
    }
}

void QtSerialPort::OpenDevice() {
    const std::string device = resolver_.DeviceFor(commPort_);
    if (device.empty()) Refuse(port_text::kNoDevice);
    port_->setPortName(QString::fromStdString(device));
    ApplySettings(settings_);
    port_->setFlowControl(FlowOf(handshaking_));
    if (!OpenWithRetries()) {
        const std::string why = OpenFailureText(*port_, device);
        port_->clearError();
        throw PortError(PortLabel(commPort_, device) + ": " + why);
    }
    device_ = device;
    // QSerialPort opens even when the device ignores part of the settings; check them again.
    if (!ApplySettings(settings_)) {
        port_->close();
        Refuse(std::string(port_text::kSettingsRefused) + " (\"" + settings_.NormalForm() + "\")");
    }
    if (!native::SetFlow(port_->handle(), handshaking_)) {
        port_->close();
        Refuse(handshaking_ == 3 ? port_text::kFlowBoth : port_text::kFlowRefused);
    }
    // A device without a DTR line (a pseudo-terminal) still opens.
    port_->setDataTerminalReady(dtr_);
    port_->clearError();
}

void QtSerialPort::SetPortOpen(bool open) {
    CloseFailedDevice();  // a failure reported but not yet handled
    if (open && port_->isOpen()) Refuse(port_text::kAlreadyOpen);
    // The operator acts on the port: an earlier failure and what it left behind are past.
    failure_.clear();
    leftover_.clear();
    if (open)
        OpenDevice();
    else if (port_->isOpen())
        port_->close();
    port_->clearError();
}

int QtSerialPort::InBufferCount() {
    Pump();
    if (!port_->isOpen()) return Count(static_cast<qint64>(leftover_.size()));
    return Count(port_->bytesAvailable());
}

std::string QtSerialPort::Input() {
    Pump();
    if (!port_->isOpen()) {
        if (leftover_.empty()) ThrowPendingOrClosed();
        return TakeHeld(leftover_, inputLen_);
    }
    return TakeWaiting(*port_, inputLen_);
}

void QtSerialPort::Output(const std::string& frame) {
    Pump();
    if (!port_->isOpen()) ThrowPendingOrClosed();
    const qint64 size = static_cast<qint64>(frame.size());
    if (port_->write(frame.data(), size) != size) {
        port_->clearError();
        Refuse(port_text::kWriteRefused);
    }
    Pump();
    if (!port_->isOpen()) ThrowPendingOrClosed();
}

int QtSerialPort::OutBufferCount() {
    Pump();
    if (!port_->isOpen()) ThrowPendingOrClosed();
    return Count(port_->bytesToWrite() + native::DriverOutQueue(port_->handle()));
}

void QtSerialPort::SetDTREnable(bool high) {
    CloseFailedDevice();  // a failure reported but not yet handled
    if (port_->isOpen() && !port_->setDataTerminalReady(high)) {
        port_->clearError();
        Refuse(port_text::kDtr);
    }
    dtr_ = high;
}

}  // namespace zb
