#include "commands/prompts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "commands/decoder_number.h"
#include "protocol/codec.h"
#include "protocol/frame.h"
#include "protocol/numbers.h"

namespace zb {
namespace {

using Outcome = FieldAnswer::Outcome;

// What each field width carries, how a value goes in, and the refusal naming its range.
struct FieldWidth {
    int width;
    bool rounds;  // one byte takes the value rounded half to even, wider fields drop the fraction
    double largest;
    std::string (*encode)(double value);
    const char* refusal;
};

std::string OneByte(double value) {
    return Byte(static_cast<int>(RoundHalfEven(value)));
}

// clang-format off
constexpr FieldWidth kFieldWidths[] = {
    {1, true,  255,          OneByte, "Valore non accettato: inserire un numero da 0 a 255."},
    {2, false, 65535,        Field2,  "Valore non accettato: inserire un numero da 0 a 65.535."},
    {4, false, 4294967295.0, Field4,  "Valore non accettato: inserire un numero da 0 a 4.294.967.295."},
};
// clang-format on

// The entry of `width`; a width the catalogue does not use is taken as the widest.
const FieldWidth& Width(int width) {
    for (const FieldWidth& entry : kFieldWidths)
        if (entry.width == width) return entry;
    return kFieldWidths[std::size(kFieldWidths) - 1];
}

bool Listed(const PromptEntry& prompt, double value) {
    return std::any_of(prompt.listed.begin(), prompt.listed.end(),
                       [value](int listed) { return value == listed; });
}

bool TextListed(const PromptEntry& prompt, const std::string& answer) {
    return std::any_of(prompt.listed.begin(), prompt.listed.end(),
                       [&answer](int listed) { return answer == std::to_string(listed); });
}

// The answer as the fallback rule `rule` turns it; nullopt means "show the prompt again".
std::optional<FieldAnswer> Fall(Fallback rule) {
    switch (rule) {
        case Fallback::DropAll:
            return FieldAnswer{Outcome::DropAll, {}};
        case Fallback::LeaveOut:
            return FieldAnswer{Outcome::LeaveOut, {}};
        case Fallback::AskAgain:
            break;
    }
    return std::nullopt;
}

struct Verdict {
    std::optional<FieldAnswer> answer;  // nullopt: ask again
    bool refused = false;               // ask again after the range message
};

Verdict Judge(Console& c, const PromptEntry& prompt, const std::string& answer) {
    if (answer.empty()) return {Fall(prompt.onCancel)};
    switch (prompt.reading) {
        case Reading::TextMatch:
            if (!TextListed(prompt, answer)) return {Fall(prompt.onUnlisted)};
            return {FieldAnswer{Outcome::Append, Byte(std::stoi(answer))}};
        case Reading::DecoderNumber:
            if (auto number = AcceptDecoderNumber(answer))
                return {FieldAnswer{Outcome::Append, Byte(*number)}};
            return {};
        case Reading::NumericMatch: {
            // A choice from a list, not a range: whatever is not listed takes the prompt's own
            // rule, without the range message.
            const std::optional<double> value = ReadNumber(answer, c.numbers);
            if (!value || !Listed(prompt, *value)) return {Fall(prompt.onUnlisted)};
            return {FieldAnswer{Outcome::Append, EncodeField(prompt.width, *value)}};
        }
        case Reading::Number:
            break;
    }
    const std::optional<double> value = ReadNumber(answer, c.numbers);
    if (!value || !FieldCarries(prompt.width, *value)) return {std::nullopt, true};
    return {FieldAnswer{Outcome::Append, EncodeField(prompt.width, *value)}};
}

}  // namespace

bool FieldCarries(int width, double value) {
    if (!std::isfinite(value)) return false;
    const FieldWidth& field = Width(width);
    const double carried = field.rounds ? RoundHalfEven(value) : std::floor(value);
    return carried >= 0 && carried <= field.largest;
}

std::string EncodeField(int width, double value) {
    return Width(width).encode(value);
}

std::string RangeMessage(int width) {
    return Width(width).refusal;
}

FieldAnswer AskField(Console& c, const PromptEntry& prompt) {
    std::string defaultAnswer = prompt.defaultAnswer;
    for (;;) {
        const std::string answer = c.op.InputBox(prompt.text, kPromptTitle, defaultAnswer);
        Verdict verdict = Judge(c, prompt, answer);
        if (verdict.answer) return *verdict.answer;
        if (verdict.refused) {
            c.op.MessageBox(RangeMessage(prompt.width), kAppTitle, Operator::Icon::Warning);
            defaultAnswer = answer;
        }
    }
}

}  // namespace zb
