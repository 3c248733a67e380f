#pragma once

#include <optional>
#include <string_view>

namespace zb {

// The rule for a decoder number typed by the operator, shared by command 06 and the start-up
// prompt. The answer is read as a leading number. The empty answer (Cancel), a reading of 0
// (which is also what a text without a number gives), a reading above 250 and a reading below
// -0.5 (no byte) are refused: the caller asks again. Anything else is rounded half to even
// (2.5 gives 2, 0.3 gives 0) and returned.
std::optional<int> AcceptDecoderNumber(std::string_view answer);

}  // namespace zb
