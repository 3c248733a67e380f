#include "commands/hardware_setup.h"

#include <algorithm>
#include <array>
#include <span>

#include "commands/prompts.h"
#include "protocol/numbers.h"

namespace zb {
namespace {

// The single-byte fields, in frame order.
constexpr std::span<const Ctl> kSingleBytes = std::span(kSetupFields).subspan(1);

bool IsSingleByte(Ctl field) {
    return std::find(kSingleBytes.begin(), kSingleBytes.end(), field) != kSingleBytes.end();
}

void ShowForm(ConsoleView& view, bool fourBytes) {
    view.SetVisible(Ctl::lbl4byte, fourBytes);
    view.SetVisible(Ctl::lblSingolibyte, !fourBytes);
}

bool AllFieldsValid(Console& c) {
    bool valid = true;
    for (Ctl field : kSetupFields) valid = ValidateSetupField(c, field) && valid;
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
    std::array<double, kSetupFields.size()> values{};  // valid, so every text reads
    for (std::size_t i = 0; i < kSetupFields.size(); ++i)
        values[i] = *ReadNumber(c.view.Text(kSetupFields[i]), c.numbers);
    const bool allZero = std::all_of(values.begin(), values.end(), [](double v) { return v == 0; });

    if (allZero || c.view.Text(Ctl::SetUpH_4byte) != "0") {
        c.state.MsgInvio += EncodeField(4, values[0]);
        ShowForm(c.view, true);
        return true;
    }
    for (std::size_t i = 1; i < values.size(); ++i) c.state.MsgInvio += EncodeField(1, values[i]);
    ShowForm(c.view, false);
    return true;
}

}  // namespace zb
