#include "tools/sim/passing_generator.h"

#include "tools/sim/decoder_message.h"

namespace zb::sim {
namespace {

constexpr int kRiders = 60;

std::string Calendar(const DateTime& t) {
    return U8(t.year % 100) + U8(t.month) + U8(t.day) + U8(t.hour) + U8(t.minute) + U8(t.second);
}

}  // namespace

PassingGenerator::PassingGenerator(std::uint32_t seed) : random_(seed) {
    for (int i = 0; i < kRiders; ++i) riders_.push_back(Draw(1000000, 9999999));
}

std::uint32_t PassingGenerator::Draw(std::uint32_t min, std::uint32_t max) {
    return std::uniform_int_distribution<std::uint32_t>(min, max)(random_);
}

void PassingGenerator::Redraw(Passing& p) {
    p.transponder = riders_[Draw(0, kRiders - 1)];
    p.redundancies = static_cast<int>(Draw(1, 12));
    p.battery = static_cast<int>(Draw(1, 4));
    p.speed = static_cast<int>(Draw(250, 650));
}

Passing PassingGenerator::Next(const DateTime& when, std::uint32_t timerMs, bool numbered) {
    Passing p;
    if (numbered) p.progressive = ++progressive_;
    p.timerMs = timerMs;
    p.when = when;
    Redraw(p);
    return p;
}

std::string PassingGenerator::RenderOnce(int type, int decoder, const Passing& p) {
    switch (type) {
        case 80:
        case 84:
        case 90:
            return DecoderMessage(type, decoder,
                                  Calendar(p.when) + U32(p.progressive) + U32(p.transponder) +
                                      U32(p.timerMs) + U16(p.redundancies) + U8(p.battery) +
                                      U16(type == 90 ? p.speed : 0));
        case 81: {
            int temperature = static_cast<int>(p.speed % 30) - 5;
            return DecoderMessage(
                81, decoder,
                Calendar(p.when) + U32(p.progressive) + U8(p.redundancies) + U8(40 + p.speed % 50) +
                    U8(temperature < 0 ? 1 : 0) +
                    U8(static_cast<std::uint32_t>(temperature < 0 ? -temperature : temperature)) +
                    U8(p.battery) + U8(0) + U8(30 + p.speed % 10) + U8(p.redundancies % 4));
        }
        default:
            return DecoderMessage(83, decoder, U32(p.transponder));
    }
}

std::string PassingGenerator::Render(int type, int decoder, Passing& p) {
    std::string message = RenderOnce(type, decoder, p);
    for (int attempt = 0; attempt < 32 && HasInnerLineEnd(message); ++attempt) {
        Redraw(p);
        p.timerMs += 1;
        message = RenderOnce(type, decoder, p);
    }
    return message;
}

}  // namespace zb::sim
