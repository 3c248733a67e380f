#include "receiver/status.h"

#include <charconv>

namespace zb {

namespace {

void AppendNumber(std::string& out, unsigned long long value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

constexpr Ctl kCutBack[] = {Ctl::txtComodo, Ctl::txtDatiInviati, Ctl::txt_TA_Inviati};

}  // namespace

void WriteStatusPanels(Console& console) {
    ConsoleView& view = console.view;
    view.SetStatusPanel("Tempo", console.clock.ShortDate() + " - " + console.clock.Time());
    view.SetStatusPanel("Status", "Stato: ");
    const SerialPort& port = console.port;
    view.SetStatusPanel("Settings", "Impostazioni: porta=COM" + std::to_string(port.CommPort()) +
                                        " setting=" + port.Settings() + " porta aperta=" +
                                        (port.PortOpen() ? console.trueWord : console.falseWord));
}

std::string RawViewLine(const std::string& date, const std::string& time, std::string_view bytes) {
    std::string line;
    line.reserve(date.size() + time.size() + 40 + bytes.size() * 4);
    line += date;
    line += ' ';
    line += time;
    line += "msg ricevuto : ";
    for (unsigned char byte : bytes) {
        line += ' ';
        AppendNumber(line, byte);
    }
    line += "   lunghezza msg=";
    AppendNumber(line, bytes.size());
    return line;
}

void CutBackTextAreas(ConsoleView& view) {
    for (Ctl area : kCutBack)
        if (view.Length(area) > kTextAreaLimit) view.Truncate(area, kTextAreaKeep);
}

}  // namespace zb
