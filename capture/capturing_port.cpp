#include "capture/capturing_port.h"

namespace zb {

CapturingPort::CapturingPort(SerialPort& port, CaptureWriter& writer, Clock& clock,
                             std::function<std::string(int)> device)
    : port_(port), writer_(writer), clock_(clock), device_(std::move(device)) {}

void CapturingPort::SetPortOpen(bool open) {
    port_.SetPortOpen(open);
    if (open && port_.PortOpen() && !writer_.Started())
        writer_.Start(
            {LocalNow(), device_(port_.CommPort()), port_.Settings(), clock_.TickCount()});
}

std::string CapturingPort::Input() {
    std::string piece = port_.Input();
    writer_.In(piece);
    return piece;
}

void CapturingPort::Output(const std::string& frame) {
    port_.Output(frame);  // a refused frame throws and is not recorded: it never left
    writer_.Out(frame);
}

}  // namespace zb
