#include "tools/sim/sim_decoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "tools/sim/command_rules.h"
#include "tools/sim/decoder_message.h"

namespace zb::sim {
namespace {

constexpr std::size_t kLongestFrame = kHeadAndTail + 7;
constexpr std::size_t kLongestJunk = 64;  // bytes kept while waiting for a CR LF
constexpr const char* kFirmwareText = "ZbSim 2.14";
constexpr int kManualTransponder = 0;

using namespace std::chrono;

sys_time<milliseconds> TimePoint(const DateTime& t) {
    sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                  std::chrono::day{static_cast<unsigned>(t.day)}};
    return sys_time<milliseconds>(day) + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

DateTime Civil(sys_time<milliseconds> at) {
    sys_days day = floor<days>(at);
    year_month_day ymd{day};
    hh_mm_ss<milliseconds> time{at - day};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(weekday{day}.c_encoding()),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

}  // namespace

SimDecoder::SimDecoder(SimOptions options)
    : options_(std::move(options)),
      generator_(options_.seed, options_.field),
      decoder_(options_.decoder),
      clockBase_(options_.clock),
      autoSend_(options_.autoSend) {
    if (options_.passingTypes.empty()) options_.passingTypes = {80};
}

DateTime SimDecoder::ClockAt(std::int64_t nowMs) const {
    return Civil(TimePoint(clockBase_) + milliseconds{nowMs - clockBaseMs_});
}

std::uint32_t SimDecoder::TimerAt(std::int64_t nowMs) const {
    return static_cast<std::uint32_t>(nowMs - timerBaseMs_);
}

void SimDecoder::SetRate(double perSecond) {
    options_.rate = perSecond;
    generatingSinceMs_ = now_;
    generatedSince_ = 0;
}

void SimDecoder::SetActivity(bool autoSend, bool timing) {
    bool was = Generating();
    autoSend_ = autoSend;
    timing_ = timing;
    if (!was && Generating()) SetRate(options_.rate);
}

std::string SimDecoder::Status(int command, int status) const {
    return DecoderMessage(command + 128, decoder_, U8(static_cast<std::uint32_t>(status)));
}

std::string SimDecoder::Refusal(int command, int error, int parameter) const {
    return DecoderMessage(255, decoder_,
                          U8(static_cast<std::uint32_t>(command)) +
                              U8(static_cast<std::uint32_t>(error)) +
                              U8(static_cast<std::uint32_t>(parameter)));
}

std::string SimDecoder::Firmware() const {
    // The console leaves out the last data byte: a NUL stands there.
    return DecoderMessage(129, decoder_, std::string(kFirmwareText) + std::string(1, '\0'));
}

std::string SimDecoder::Memory() const {
    auto used = static_cast<std::uint32_t>(stored_.size()) * kBytesPerPassing;
    return DecoderMessage(130, decoder_, U32(kMemoryBytes) + U32(kMemoryBytes - used));
}

std::string SimDecoder::ClockReading() const {
    DateTime t = ClockAt(now_);
    return DecoderMessage(133, decoder_,
                          U8(t.year % 100) + U8(t.month) + U8(t.day) + U8(t.weekday) + U8(t.hour) +
                              U8(t.minute) + U8(t.second) + U32(TimerAt(now_)));
}

std::string SimDecoder::PassingRange() const {
    std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(stored_.size(), 0xFFFF));
    std::uint32_t first = stored_.empty() ? 0 : stored_.front().progressive;
    std::uint32_t last = stored_.empty() ? 0 : stored_.back().progressive;
    return DecoderMessage(137, decoder_, U16(count) + U32(first) + U32(last));
}

std::string SimDecoder::SensitivityReading() const {
    return DecoderMessage(
        182, decoder_,
        U8(static_cast<std::uint32_t>(switchSetting_)) + U8(static_cast<std::uint32_t>(level_)));
}

void SimDecoder::SetClock(const std::vector<long>& v) {
    clockBase_ = {2000 + static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                  static_cast<int>(v[3]),        static_cast<int>(v[4]), static_cast<int>(v[5]),
                  static_cast<int>(v[6])};
    clockBaseMs_ = now_;
}

// Kind 0 resends the passings in the layout of type 80, kind 1 in that of type 90.
void SimDecoder::Resend(const std::vector<long>& v, Out& out) {
    auto from = static_cast<std::uint32_t>(v[0]);
    auto count = static_cast<std::uint64_t>(v[1]);
    int type = v[2] == 1 ? 90 : 80;
    Out passings;
    for (Passing& p : stored_) {
        if (p.progressive < from || p.progressive - from >= count) continue;
        passings.push_back(generator_.Render(type, decoder_, p));
    }
    out.push_back(Status(10, passings.empty() ? 0 : 1));
    out.insert(out.end(), passings.begin(), passings.end());
}

void SimDecoder::ManualPassing(Out& out) {
    out.push_back(Status(52, 1));
    Passing p = generator_.Next(ClockAt(now_), TimerAt(now_));
    p.transponder = kManualTransponder;
    if (storing_ && stored_.size() < kMemoryBytes / kBytesPerPassing) stored_.push_back(p);
    if (!autoSend_) return;
    out.push_back(generator_.Render(80, decoder_, p));
    ++passingsSent_;
}

// The commands the decoder executes: the ranges its operator is told in the console's prompts,
// and the answer each one gets.
const std::vector<SimDecoder::Command>& SimDecoder::Commands() {
    using V = const std::vector<long>&;
    // answered with the status byte 1 after `change`
    auto status = [](auto change) {
        return [change](SimDecoder& d, int command, V v, Out& out) {
            change(d, v);
            out.push_back(d.Status(command, 1));
        };
    };
    // answered with a reading of the decoder's state
    auto reading = [](std::string (SimDecoder::*message)() const) {
        return [message](SimDecoder& d, int, V, Out& out) { out.push_back((d.*message)()); };
    };
    auto nothing = [](SimDecoder&, V) {};
    // clang-format off
    static const std::vector<Command> commands = {
        {1, {}, reading(&SimDecoder::Firmware)},
        {2, {}, reading(&SimDecoder::Memory)},
        {3, {Range(1, 0, 99), Range(1, 1, 12), Range(1, 1, 31), Range(1, 0, 6), Range(1, 0, 23),
             Range(1, 0, 59), Range(1, 0, 59)},
            status([](SimDecoder& d, V v) { d.SetClock(v); })},
        {4, {Range(2, 1220, 5100), RangeOrOff(2, 10, 1000), Range(2, 10, 2000)}, status(nothing)},
        {5, {}, reading(&SimDecoder::ClockReading)},
        {6, {Range(1, 1, 250)},
            [](SimDecoder& d, int, V v, Out& out) {
                d.decoder_ = static_cast<int>(v[0]);
                out.push_back(DecoderMessage(134, d.decoder_, ""));
            }},
        {7, {}, status([](SimDecoder& d, V) { d.timerBaseMs_ = d.now_; })},
        {8, {}, status([](SimDecoder& d, V) { d.stored_.clear(); })},
        {9, {}, reading(&SimDecoder::PassingRange)},
        {10, {Range(4, 0, 0xFFFFFFFFL), Range(2, 0, 0xFFFF), OneOf({0, 1})},
             [](SimDecoder& d, int, V v, Out& out) { d.Resend(v, out); }},
        {11, {}, status([](SimDecoder& d, V) { d.SetActivity(true, d.timing_); })},
        {12, {}, status([](SimDecoder& d, V) { d.SetActivity(false, d.timing_); })},
        {13, {Range(1, 0, 10)}, status(nothing)},
        {14, {Range(2, 0, 2000)}, status(nothing)},
        {15, {Range(2, 0, 2000)}, status(nothing)},
        {16, {OneOf({0, 1})},
             status([](SimDecoder& d, V v) {
                 d.storing_ = v[0] == 1;
                 d.SetActivity(d.autoSend_, true);
             })},
        {17, {},
             status([](SimDecoder& d, V) {
                 d.storing_ = false;
                 d.SetActivity(d.autoSend_, false);
             })},
        {18, {RangeOrOff(2, 10, 1000), Range(2, 100, 3000), OneOf({0, 1}), OneOf({1, 2})},
             status(nothing)},
        {19, {Range(2, 0, 1)}, status(nothing)},
        {50, {}, status(nothing)},
        {51, {OneOf({0, 99})}, status(nothing)},
        {52, {}, [](SimDecoder& d, int, V, Out& out) { d.ManualPassing(out); }},
        {53, {OneOf({0, 1}), Range(1, 1, 5)},
             status([](SimDecoder& d, V v) {
                 d.switchSetting_ = static_cast<int>(v[0]);
                 d.level_ = static_cast<int>(v[1]);
             })},
        {54, {}, reading(&SimDecoder::SensitivityReading)},
        {55, {}, status(nothing)},
        {98, {Range(4, 0, 0xFFFFFFFFL)}, status(nothing)},
        {99, {OneOf({0, 50})}, status(nothing)},
    };
    // clang-format on
    return commands;
}

const SimDecoder::Command* SimDecoder::FindCommand(int command) {
    for (const Command& entry : Commands())
        if (entry.command == command) return &entry;
    return nullptr;
}

void SimDecoder::Answer(std::string_view frame, Out& out) {
    if (frame.size() <= 2) return;  // a bare CR LF: nothing was said
    int command = static_cast<unsigned char>(frame[1]);
    if (frame.size() < kHeadAndTail) return out.push_back(Refusal(command, kBadLength, 0));
    if (!ChecksumSound(frame)) return out.push_back(Refusal(command, kBadChecksum, 0));
    if (static_cast<unsigned char>(frame[2]) != decoder_) return;  // meant for another decoder
    const Command* entry = FindCommand(command);
    FrameVerdict verdict = CheckFrame(frame, entry ? &entry->parameters : nullptr);
    if (verdict.error) return out.push_back(Refusal(command, verdict.error, verdict.parameter));
    entry->answer(*this, command, ParameterValues(frame, entry->parameters), out);
}

// Cuts frames at CR LF. A parameter may hold the pair CR LF itself, so the cut is made at the
// first CR LF that closes a frame with a sound checksum; without one, the first CR LF is taken
// once the frame can no longer grow (longest frame reached, or the line fell quiet).
std::vector<std::string> SimDecoder::TakeFrames(bool lineQuiet) {
    Out frames;
    for (;;) {
        std::size_t first = rx_.find("\r\n");
        if (first == std::string::npos) {
            if (rx_.size() > kLongestJunk) {
                frames.push_back(rx_.substr(0, kHeadAndTail - 1));
                rx_.clear();
            }
            return frames;
        }
        std::size_t cut = std::string::npos;
        for (std::size_t p = first; p != std::string::npos && p + 2 <= kLongestFrame;
             p = rx_.find("\r\n", p + 1)) {
            if (ChecksumSound(std::string_view(rx_).substr(0, p + 2))) {
                cut = p;
                break;
            }
        }
        if (cut == std::string::npos) {
            if (rx_.size() < kLongestFrame && !lineQuiet) return frames;
            cut = first;
        }
        frames.push_back(rx_.substr(0, cut + 2));
        rx_.erase(0, cut + 2);
    }
}

std::vector<std::string> SimDecoder::Receive(std::string_view bytes, std::int64_t nowMs) {
    now_ = nowMs;
    if (!bytes.empty()) lastByteMs_ = nowMs;
    rx_ += bytes;
    Out out;
    for (const std::string& frame : TakeFrames(false)) Answer(frame, out);
    return out;
}

std::vector<std::string> SimDecoder::Emit(std::int64_t nowMs, std::size_t count) {
    Out out;
    for (std::size_t i = 0; i < count; ++i) {
        int type = options_.passingTypes[typeTurn_++ % options_.passingTypes.size()];
        bool numbered = type != 83;
        Passing p = generator_.Next(ClockAt(nowMs), TimerAt(nowMs), numbered);
        std::string message = generator_.Render(type, decoder_, p);
        if (storing_ && numbered && stored_.size() < kMemoryBytes / kBytesPerPassing)
            stored_.push_back(p);
        if (!autoSend_) continue;
        out.push_back(std::move(message));
        ++passingsSent_;
    }
    return out;
}

std::vector<std::string> SimDecoder::Poll(std::int64_t nowMs, std::size_t limit) {
    now_ = nowMs;
    Out out;
    bool quiet = !rx_.empty() && nowMs - lastByteMs_ >= kQuietLineMs;
    for (const std::string& frame : TakeFrames(quiet)) Answer(frame, out);
    if (!Generating() || options_.rate <= 0) return out;
    auto due = static_cast<std::uint64_t>(
        std::floor(static_cast<double>(nowMs - generatingSinceMs_) * options_.rate / 1000.0));
    if (due <= generatedSince_) return out;
    std::uint64_t behind = due - generatedSince_;
    // A line that could not take them for a while does not get a flood afterwards.
    auto slack = static_cast<std::uint64_t>(options_.rate) + limit;
    if (behind > slack) generatedSince_ = due - slack;
    std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(due - generatedSince_, limit));
    generatedSince_ += count;
    Out passings = Emit(nowMs, count);
    out.insert(out.end(), passings.begin(), passings.end());
    return out;
}

std::vector<std::string> SimDecoder::Burst(std::int64_t nowMs, std::size_t count) {
    now_ = nowMs;
    return Emit(nowMs, count);
}

}  // namespace zb::sim
