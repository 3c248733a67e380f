#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "seams/clock.h"

namespace zb::sim {

// One passing as the decoder keeps it in its memory.
struct Passing {
    std::uint32_t progressive = 0;
    std::uint32_t transponder = 0;
    std::uint32_t timerMs = 0;  // the decoder's timer when the transponder crossed the loop
    DateTime when{};
    int redundancies = 0;
    int battery = 0;
    int speed = 0;
};

// The riders on the course. By default every passing draws its redundancies and battery afresh,
// whoever crosses; with `ownLevels` each transponder reads at a level of its own, so that a
// summary per transponder tells them apart, and `weak` of them read poorly.
struct FieldOptions {
    int riders = 60;
    bool ownLevels = false;
    int weak = 0;  // with ownLevels: 1 or 2 redundancies a passing and battery 1
};

// Plausible race data: a field of riders with seven-digit transponder codes crossing the loop,
// and now and then a weather report (81) or a bare transponder reading (83). Deterministic for
// a given seed.
class PassingGenerator {
  public:
    explicit PassingGenerator(std::uint32_t seed, FieldOptions field = {});

    // A new passing; `numbered` ones take the next progressive number, the others (bare
    // transponder readings) carry none.
    Passing Next(const DateTime& when, std::uint32_t timerMs, bool numbered = true);

    // The message of `type` (80, 84, 90, 81 or 83) for a passing, with its plain-sum checksum.
    // Free fields are drawn again until no CR LF stands inside the message, unless the
    // progressive number itself spells one.
    std::string Render(int type, int decoder, Passing& passing);

    // The codes of the transponders that read poorly (none without ownLevels).
    std::vector<std::uint32_t> WeakTransponders() const;

  private:
    // How one transponder reads when it has a level of its own.
    struct Level {
        int fewestRedundancies;
        int mostRedundancies;
        int battery;
    };
    void DrawLevels();

    std::string RenderOnce(int type, int decoder, const Passing& passing);
    void Redraw(Passing& passing);
    std::uint32_t Draw(std::uint32_t min, std::uint32_t max);

    std::mt19937 random_;
    FieldOptions field_;
    std::vector<std::uint32_t> riders_;
    std::vector<Level> levels_;  // one per rider, with ownLevels only
    std::uint32_t progressive_ = 0;
};

}  // namespace zb::sim
