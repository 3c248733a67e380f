// Throughput of the receive path: framing, dispatch, decoding and line building for a
// realistic mix of messages, and the cost of a tick with nothing received.

#include <benchmark/benchmark.h>

#include <string>

#include "fakes/fakes.h"
#include "receiver/tick.h"
#include "seams/console.h"

namespace {

// A view whose journal costs nothing to grow, so the figures measure the receiver alone.
class CountingView : public zb::MemoryView {
  public:
    void PrependLine(zb::Ctl, const std::string& line) override {
        ++lines;
        bytes += line.size();
    }
    std::size_t Length(zb::Ctl) override { return 0; }
    void SetStatusPanel(const std::string&, const std::string& text) override {
        bytes += text.size();
    }
    long lines = 0;
    long bytes = 0;
};

struct BenchRig {
    zb::FakeSerialPort port;
    zb::ScriptedOperator op;
    zb::FakeClock clock;
    zb::RecordingPacer pacer{&clock};
    CountingView view;
    zb::Console console{port, op, clock, pacer, view};
};

std::string Hex(const char* text) {
    std::string bytes;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        bytes += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
        p += 2;
    }
    return bytes;
}

// Out of every 20 messages: 12 passings, 6 answers, 2 error reports.
std::string MixOfTwenty() {
    const std::string p80 = Hex(
        "00 50 01 1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 00 03 02 00 00 00 00 02 19 "
        "0D 0A");
    const std::string p84 = Hex(
        "00 54 01 1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 00 03 02 00 00 00 00 02 1D "
        "0D 0A");
    const std::string p90 = Hex(
        "00 5A 01 1A 0C 0B 12 2D 03 00 00 00 11 00 00 30 39 00 00 04 D2 00 03 02 00 28 00 00 02 4B "
        "0D 0A");
    const std::string answers[] = {
        Hex("00 83 01 01 00 00 00 85 0D 0A"),
        Hex("00 85 01 1A 0C 0B 05 12 2D 03 00 00 27 10 00 00 01 35 0D 0A"),
        Hex("00 89 01 00 05 00 00 00 0A 00 00 00 0E 00 00 00 A7 0D 0A"),
        Hex("00 81 01 56 31 2E 30 00 00 00 01 67 0D 0A"),
        Hex("00 B6 01 01 05 00 00 00 BD 0D 0A"),
        Hex("00 8B 01 01 00 00 00 8D 0D 0A"),
    };
    const std::string error = Hex("00 FF 01 04 05 02 00 00 01 0B 0D 0A");
    std::string mix;
    for (int i = 0; i < 4; ++i) mix += p80 + p84 + p90;
    for (const std::string& answer : answers) mix += answer;
    return mix + error + error;
}

void DecodeMix(benchmark::State& state) {
    BenchRig rig;
    std::string stream;
    for (int i = 0; i < 50; ++i) stream += MixOfTwenty();
    const int messages = 1000;
    for (auto _ : state) {
        rig.console.state.BufferRx = stream;
        int decoded = zb::DecodeAvailable(rig.console);
        if (decoded != messages) state.SkipWithError("not every message was decoded");
        benchmark::DoNotOptimize(rig.view.bytes);
    }
    state.SetItemsProcessed(state.iterations() * messages);
}
BENCHMARK(DecodeMix);

void IdleTick(benchmark::State& state) {
    BenchRig rig;
    rig.port.SetPortOpen(true);
    for (auto _ : state) {
        zb::Timer1Tick(rig.console);
        benchmark::DoNotOptimize(rig.view.bytes);
    }
}
BENCHMARK(IdleTick);

// One passing per tick through the port: the raw view line included.
void TickWithPassing(benchmark::State& state) {
    BenchRig rig;
    rig.port.SetPortOpen(true);
    const std::string passing = MixOfTwenty().substr(0, 32);
    for (auto _ : state) {
        rig.port.Feed(passing);
        zb::Timer1Tick(rig.console);
    }
    if (rig.view.lines != 2 * static_cast<long>(state.iterations()))
        state.SkipWithError("a passing was not decoded");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TickWithPassing);

}  // namespace

BENCHMARK_MAIN();
