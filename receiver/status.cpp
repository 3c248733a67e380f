#include "receiver/status.h"
#include "protocol/text.h"

namespace zb {

namespace {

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
        AppendDecimal(line, byte);
    }
    line += "   lunghezza msg=";
    AppendDecimal(line, bytes.size());
    return line;
}

void CutBackTextAreas(ConsoleView& view) {
    for (Ctl area : kCutBack)
        if (view.Length(area) > kTextAreaLimit) view.Truncate(area, kTextAreaKeep);
}

}  // namespace zb
