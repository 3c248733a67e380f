#include "commands/comando.h"

#include "commands/catalogue.h"
#include "commands/transmit.h"
#include "protocol/frame.h"

namespace zb {

bool ComandoClick(Console& c, int index) {
    if (!HasButton(index)) return true;
    const std::string commandChar(1, static_cast<char>(index));
    c.state.MsgInvio = FrameHead(index, c.state.IdDecoder);
    if (RunCommandStep(c, index) == StepResult::HandlerDone) return c.port.PortOpen();
    AppendTail(c.state.MsgInvio);
    return InviaMessaggio(c, commandChar, c.state.MsgInvio);
}

}  // namespace zb
