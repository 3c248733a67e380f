#include "ui/logic/clear_buttons.h"

namespace zb {

void CleartxtClick(ConsoleView& view, int index) {
    if (index == 1) {
        view.SetText(Ctl::txtDatiRicevuti, "");
    } else if (index == 2) {
        view.SetText(Ctl::txtDatiInviati, "");
    } else {
        return;
    }
    view.SetText(Ctl::txtComodo, "");
}

void Command2Click(ConsoleView& view) {
    view.SetText(Ctl::txt_TA_Inviati, "");
}

}  // namespace zb
