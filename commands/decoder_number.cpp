#include "commands/decoder_number.h"

#include <cmath>

#include "protocol/numbers.h"

namespace zb {

std::optional<int> AcceptDecoderNumber(std::string_view answer) {
    if (answer.empty()) return std::nullopt;
    const double reading = LeadingNumber(answer);
    if (!std::isfinite(reading) || reading == 0 || reading > 250 || reading < -0.5)
        return std::nullopt;
    return static_cast<int>(RoundHalfEven(reading));
}

}  // namespace zb
