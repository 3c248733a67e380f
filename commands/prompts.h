#pragma once

#include <string>
#include <vector>

#include "seams/console.h"

namespace zb {

inline constexpr const char* kPromptTitle = "Richiesta parametro";

// How the answer to a prompt is read.
enum class Reading {
    Number,         // the whole answer, in the user's locale
    DecoderNumber,  // leading number under the decoder-number rule (AcceptDecoderNumber)
    NumericMatch,   // read as a number, then compared with `listed`
    TextMatch,      // compared as text with `listed` written in decimal
};

// What a prompt does with Cancel (the empty answer), or with an answer outside `listed`.
enum class Fallback {
    DropAll,   // the step ends and the frame goes out without any parameter
    AskAgain,  // the prompt is shown again
    LeaveOut,  // this field is left out and the step goes on
};

// One parameter prompt of the catalogue.
struct PromptEntry {
    const char* name;  // "4a", "10c"...: how operators and tools refer to it
    const char* text;
    const char* defaultAnswer;
    Reading reading;
    int width;  // bytes in the frame: 1, 2 or 4
    Fallback onCancel;
    std::vector<int> listed{};  // accepted values of the match readings
    Fallback onUnlisted = Fallback::AskAgain;
};

// What one prompt gave.
struct FieldAnswer {
    enum class Outcome { Append, LeaveOut, DropAll };
    Outcome outcome;
    std::string bytes;  // the encoded field, for Append
};

// Shows the prompt until an answer passes its rules. For a prompt read as a number, an answer
// the field cannot carry (no number, negative, too large) is refused with a message naming the
// range, and the prompt comes back with that answer as its default. For a numeric match, an
// answer that is not a listed number (not a number at all included) takes `onUnlisted` without
// a message.
FieldAnswer AskField(Console& console, const PromptEntry& prompt);

// Whether a number fits a field of `width` bytes after the field's own conversion (rounding
// half to even for one byte, the fraction dropped for two and four).
bool FieldCarries(int width, double value);

// The field of `width` bytes holding `value` (which FieldCarries).
std::string EncodeField(int width, double value);

// The refusal shown for an answer a field of `width` bytes cannot carry.
std::string RangeMessage(int width);

}  // namespace zb
