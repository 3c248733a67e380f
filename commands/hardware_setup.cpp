#include "commands/hardware_setup.h"

#include <array>

#include "commands/prompts.h"
#include "protocol/numbers.h"

namespace zb {
namespace {

// In frame order.
constexpr std::array<Ctl, 4> kSingleBytes = {Ctl::SetUpH_1byte_04, Ctl::SetUpH_1byte_03,
                                             Ctl::SetUpH_1byte_02, Ctl::SetUpH_1byte_01};

bool IsSingleByte(Ctl field) {
    for (Ctl single : kSingleBytes)
        if (single == field) return true;
    return false;
}

void ShowForm(ConsoleView& view, bool fourBytes) {
    view.SetVisible(Ctl::lbl4byte, fourBytes);
    view.SetVisible(Ctl::lblSingolibyte, !fourBytes);
}

bool AllFieldsValid(Console& c) {
    bool valid = ValidateSetupField(c, Ctl::SetUpH_4byte);
    for (Ctl field : kSingleBytes) valid = ValidateSetupField(c, field) && valid;
    return valid;
}

}  // namespace

bool SetupFieldValid(Ctl field, std::string_view text, const NumberFormat& numbers) {
    double bound = 0;
    if (field == Ctl::SetUpH_4byte)
        bound = 4294967295.0;
    else if (IsSingleByte(field))
        bound = 255;
    else
        return false;
    const std::optional<double> value = ReadNumber(text, numbers);
    return value && *value >= 0 && *value <= bound;
}

bool ValidateSetupField(Console& c, Ctl field) {
    const bool valid = SetupFieldValid(field, c.view.Text(field), c.numbers);
    c.view.SetFieldValid(field, valid);
    return valid;
}

bool AppendHardwareSetup(Console& c) {
    if (!AllFieldsValid(c)) {
        c.op.MessageBox(
            "Valore non accettato: il valore 4 byte va da 0 a 4.294.967.295, i singoli byte da 0 "
            "a 255.",
            kAppTitle, Operator::Icon::Warning);
        return false;
    }
    const std::string fourByteText = c.view.Text(Ctl::SetUpH_4byte);
    const double fourByteValue = *ReadNumber(fourByteText, c.numbers);
    bool allZero = fourByteValue == 0;
    for (Ctl field : kSingleBytes)
        allZero = allZero && *ReadNumber(c.view.Text(field), c.numbers) == 0;

    if (allZero || fourByteText != "0") {
        c.state.MsgInvio += EncodeField(4, allZero ? 0 : fourByteValue);
        ShowForm(c.view, true);
        return true;
    }
    for (Ctl field : kSingleBytes)
        c.state.MsgInvio += EncodeField(1, *ReadNumber(c.view.Text(field), c.numbers));
    ShowForm(c.view, false);
    return true;
}

}  // namespace zb
