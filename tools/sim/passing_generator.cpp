#include "tools/sim/passing_generator.h"

#include <algorithm>

#include "tools/sim/decoder_message.h"

namespace zb::sim {
namespace {

// A transponder with a level of its own: its redundancies stay within this distance of its own
// middle value, its battery stays where it is.
constexpr int kLevelSpread = 2;

std::string Calendar(const DateTime& t) {
    return U8(t.year % 100) + U8(t.month) + U8(t.day) + U8(t.hour) + U8(t.minute) + U8(t.second);
}

}  // namespace

PassingGenerator::PassingGenerator(std::uint32_t seed, FieldOptions field)
    : random_(seed), field_(field) {
    field_.riders = std::max(field_.riders, 1);
    for (int i = 0; i < field_.riders; ++i) riders_.push_back(Draw(1000000, 9999999));
    if (field_.ownLevels) DrawLevels();
}

// Riders 0 to weak - 1 read poorly; which codes they carry is drawn like every other one.
void PassingGenerator::DrawLevels() {
    // Two riders with one code would read as one transponder with two levels.
    std::sort(riders_.begin(), riders_.end());
    while (std::adjacent_find(riders_.begin(), riders_.end()) != riders_.end()) {
        for (std::size_t i = 1; i < riders_.size(); ++i)
            if (riders_[i] == riders_[i - 1]) riders_[i] = Draw(1000000, 9999999);
        std::sort(riders_.begin(), riders_.end());
    }
    std::shuffle(riders_.begin(), riders_.end(), random_);
    for (int i = 0; i < field_.riders; ++i) {
        if (i < field_.weak) {
            levels_.push_back({1, 2, 1});
            continue;
        }
        int middle = static_cast<int>(Draw(kLevelSpread + 4, 10));
        levels_.push_back(
            {middle - kLevelSpread, middle + kLevelSpread, static_cast<int>(Draw(2, 4))});
    }
}

std::vector<std::uint32_t> PassingGenerator::WeakTransponders() const {
    if (!field_.ownLevels) return {};
    std::size_t weak =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(field_.weak, 0)), riders_.size());
    return {riders_.begin(), riders_.begin() + static_cast<long>(weak)};
}

std::uint32_t PassingGenerator::Draw(std::uint32_t min, std::uint32_t max) {
    return std::uniform_int_distribution<std::uint32_t>(min, max)(random_);
}

void PassingGenerator::Redraw(Passing& p) {
    std::uint32_t rider = Draw(0, static_cast<std::uint32_t>(riders_.size() - 1));
    p.transponder = riders_[rider];
    if (field_.ownLevels) {
        const Level& level = levels_[rider];
        p.redundancies = static_cast<int>(Draw(static_cast<std::uint32_t>(level.fewestRedundancies),
                                               static_cast<std::uint32_t>(level.mostRedundancies)));
        p.battery = level.battery;
    } else {
        p.redundancies = static_cast<int>(Draw(1, 12));
        p.battery = static_cast<int>(Draw(1, 4));
    }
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
