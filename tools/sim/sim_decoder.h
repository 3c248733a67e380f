#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "seams/clock.h"
#include "tools/sim/command_rules.h"
#include "tools/sim/passing_generator.h"

namespace zb::sim {

struct SimOptions {
    int decoder = 1;                                    // the decoder's own number, 1..250
    std::uint32_t seed = 1;                             // race data and fault draws
    DateTime clock{2026, 12, 11, 5, 18, 44, 25};        // the decoder's clock at time 0
    double rate = 2.0;                                  // passings per second while active
    std::vector<int> passingTypes{80, 84, 90, 81, 83};  // emitted in this order, round and round
    bool autoSend = false;                              // automatic sending on from the start
    FieldOptions field{};                               // the riders and how they read
};

// The decoder's side of the line, without the line: bytes in, bytes out. Time is given by the
// caller in milliseconds from an arbitrary origin, so tests drive it without sleeping.
class SimDecoder {
  public:
    explicit SimDecoder(SimOptions options);

    // Bytes that arrived from the console at `nowMs`. Returns the messages to send, in order:
    // the answers (or error reports) of every frame completed by these bytes.
    std::vector<std::string> Receive(std::string_view bytes, std::int64_t nowMs);

    // Time passing: judges a frame left incomplete on a quiet line, and returns the passings
    // that fell due at the configured rate (at most `limit`) while automatic sending is on.
    std::vector<std::string> Poll(std::int64_t nowMs, std::size_t limit = 1000);

    // `count` passings at once, whatever the rate: the line takes them as fast as it can.
    std::vector<std::string> Burst(std::int64_t nowMs, std::size_t count);

    int DecoderNumber() const { return decoder_; }
    bool AutoSending() const { return autoSend_; }
    std::uint64_t PassingsSent() const { return passingsSent_; }
    void SetRate(double perSecond);
    std::vector<std::uint32_t> WeakTransponders() const { return generator_.WeakTransponders(); }

    static constexpr std::uint32_t kMemoryBytes = 4u * 1024 * 1024;
    static constexpr std::uint32_t kBytesPerPassing = 32;
    static constexpr int kQuietLineMs = 30;  // a partial frame is judged after this silence

  private:
    using Out = std::vector<std::string>;
    // What the decoder does with a sound frame of `command` carrying `values`.
    using Handler =
        std::function<void(SimDecoder&, int command, const std::vector<long>& values, Out&)>;
    // One command the decoder executes: the parameters it takes and what it answers.
    struct Command {
        int command;
        ParameterRules parameters;
        Handler answer;
    };
    static const std::vector<Command>& Commands();
    static const Command* FindCommand(int command);

    std::vector<std::string> TakeFrames(bool lineQuiet);
    void Answer(std::string_view frame, std::vector<std::string>& out);
    std::string Refusal(int command, int error, int parameter) const;
    std::string Status(int command, int status) const;
    std::vector<std::string> Emit(std::int64_t nowMs, std::size_t count);
    void Resend(const std::vector<long>& values, Out& out);
    void ManualPassing(Out& out);
    void SetActivity(bool autoSend, bool timing);
    bool Generating() const { return autoSend_ || timing_; }
    DateTime ClockAt(std::int64_t nowMs) const;
    std::uint32_t TimerAt(std::int64_t nowMs) const;

    // the answers that carry more than a status byte
    std::string Firmware() const;
    std::string Memory() const;
    std::string ClockReading() const;
    std::string PassingRange() const;
    std::string SensitivityReading() const;
    void SetClock(const std::vector<long>& values);

    SimOptions options_;
    PassingGenerator generator_;
    int decoder_;
    std::string rx_;
    std::int64_t now_ = 0;
    std::int64_t lastByteMs_ = 0;
    // the clock: `clockBase_` at `clockBaseMs_`; the timer counts from `timerBaseMs_`
    DateTime clockBase_;
    std::int64_t clockBaseMs_ = 0;
    std::int64_t timerBaseMs_ = 0;
    bool autoSend_;
    bool timing_ = false;   // started by 16, stopped by 17
    bool storing_ = false;  // passings go to memory while timing
    int switchSetting_ = 1;
    int level_ = 3;
    std::deque<Passing> stored_;
    std::size_t typeTurn_ = 0;
    std::int64_t generatingSinceMs_ = 0;
    std::uint64_t generatedSince_ = 0;
    std::uint64_t passingsSent_ = 0;
};

}  // namespace zb::sim
