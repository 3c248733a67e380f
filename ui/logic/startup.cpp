#include "ui/logic/startup.h"

#include "commands/decoder_number.h"
#include "ui/logic/saved_settings.h"

namespace zb {
namespace {

void AskDecoderNumber(Console& c) {
    for (;;) {
        const std::string answer = c.op.InputBox(kDecoderPrompt, kDecoderPromptTitle, "1");
        if (auto number = AcceptDecoderNumber(answer)) {
            c.state.IdDecoder = std::string(1, static_cast<char>(*number));
            return;
        }
    }
}

}  // namespace

void StartUp(Console& c, SettingsStore& store) {
    c.view.SetCommandButtonsVisible(false);
    try {
        c.port.SetInputLen(0);
    } catch (const PortError&) {
        // a port that cannot take it still reads whatever waits
    }
    RestoreProperties(c, store);
    AskDecoderNumber(c);
    c.state.BufferRx.clear();
    c.state.MsgInvio.clear();
    c.state.MsgRicevuto.clear();
    for (Ctl field : {Ctl::SetUpH_4byte, Ctl::SetUpH_1byte_01, Ctl::SetUpH_1byte_02,
                      Ctl::SetUpH_1byte_03, Ctl::SetUpH_1byte_04})
        c.view.SetText(field, "0");
    c.view.SetVisible(Ctl::lblSingolibyte, false);
    c.view.SetVisible(Ctl::lbl4byte, false);
}

std::string GridLabel(int column) {
    if (column == 1) return "TXT";
    if (column == 2) return "start";
    return "giro " + std::to_string(column - 2);
}

}  // namespace zb
