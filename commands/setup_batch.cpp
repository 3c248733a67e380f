#include "commands/setup_batch.h"

#include <string>
#include <vector>

#include "commands/catalogue.h"
#include "commands/transmit.h"
#include "protocol/codec.h"
#include "protocol/frame.h"

namespace zb {
namespace {

struct BatchStep {
    const char* line;  // shown in Messaggi
    int command;
    std::string parameters;  // empty for step 1: it comes from the clock at send time
};

const std::vector<BatchStep>& Batch() {
    static const std::vector<BatchStep> batch = {
        {"Msg 03 - Impostazione data e ora con data e ora del pc", 3, ""},
        {"Msg 11 - Invio automatico passaggi. (impostato a SI)", 11, ""},
        {"Msg 13 - Rindondanze (impostato a 3)", 13, Byte(3)},
        {"Msg 14 - Imposta tempo minimo per rilascio transiti (impostato a 250)", 14, Field2(250)},
        {"Msg 19 - Modalità rappresentazione tempo (impostato a modalità Zb)", 19, Field2(1)},
        {"Msg 53 - Sensibilità imposta (ponticello aperto trimmer al massimo)", 53,
         Byte(0) + Byte(5)},
        {"Msg 99 - Tipo protocollo (Zb)", 99, Byte(0)},
        {"Msg 06 - ID Decoder (Impostato a 1)", 6, Byte(1)},
    };
    return batch;
}

constexpr int kPauseMs = 250;

}  // namespace

bool RunSetupBatch(Console& c) {
    const std::string decoderAtClick = c.state.IdDecoder;
    c.view.SetText(Ctl::Messaggi, "Messaggi inviati\r\n\r\n");
    const auto& batch = Batch();
    for (std::size_t step = 0; step < batch.size(); ++step) {
        const BatchStep& s = batch[step];
        c.view.Append(Ctl::Messaggi, std::string(s.line) + "\r\n");
        const std::string parameters =
            s.command == 3 ? ClockParameters(c.clock.Now()) : s.parameters;
        c.state.MsgInvio = BuildFrame(s.command, decoderAtClick, parameters);
        if (!InviaMessaggio(c, Byte(s.command), c.state.MsgInvio)) return false;
        if (step + 1 < batch.size()) {
            c.pacer.ProcessEvents();
            Attendi(c.pacer, kPauseMs);
        }
    }
    c.state.IdDecoder = Byte(1);
    return true;
}

}  // namespace zb
