#pragma once

// Runs to report on, made without a line: an exchange log fed as a check would feed it, and a
// summary of the simulator's own field.

#include <string>
#include <vector>

#include "tools/report/check_report.h"
#include "tools/report/summary_report.h"
#include "tools/sim/decoder_message.h"
#include "tools/sim/passing_generator.h"

namespace zb::report::test {

inline constexpr int kCycleCommands[] = {5, 1, 2, 9};

// `cycles` of the four commands, 100 ms apart, answered after 40 + (cycle % 7) ms; the command 2
// of the first `missing` cycles gets no answer, and command 9 of cycle 0 an error report when
// `refused`.
inline stats::ExchangeLog CheckLog(int cycles, int missing, bool refused, double timeoutMs = 300) {
    stats::ExchangeLog log(timeoutMs);
    double t = 1000;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (int command : kCycleCommands) {
            log.Sent(command, t);
            if (command == 2 && cycle < missing) {
                log.Expire(t + timeoutMs);
            } else if (command == 9 && cycle == 0 && refused) {
                log.Received(sim::DecoderMessage(255, 1, sim::U8(9) + sim::U8(2) + sim::U8(0)),
                             t + 20);
            } else {
                log.Received(sim::DecoderMessage(command + 128, 1, sim::U8(1)), t + 40 + cycle % 7);
            }
            t += 100;
        }
        log.Received(sim::DecoderMessage(83, 1, sim::U32(1234567)), t);  // a passing meanwhile
    }
    return log;
}

inline CheckRun CheckRunOf(const stats::ExchangeLog& log, int cycles) {
    CheckRun run;
    run.device = "/dev/pts/9";
    run.cyclesAsked = run.cyclesRun = cycles;
    run.pauseMs = 100;
    run.log = &log;
    return run;
}

// 600 passings of a field of 8 (types 80 and 90 in turn), one a second of monitor time.
inline stats::TransponderSummary FieldSummary(int weak, std::uint32_t seed = 4) {
    sim::PassingGenerator field(seed, {8, true, weak});
    stats::TransponderSummary summary;
    for (int i = 0; i < 600; ++i) {
        sim::Passing p = field.Next({2026, 12, 11, 5, 18, 44, 25}, 0);
        summary.Add(field.Render(i % 2 ? 90 : 80, 1, p), 1'800'000'000'000 + i * 1000);
    }
    return summary;
}

inline SummaryRun Summary(const stats::TransponderSummary& summary) {
    return {"/dev/pts/9", 1'800'000'000'000, 1'800'000'600'000, &summary};
}

}  // namespace zb::report::test
