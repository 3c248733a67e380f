#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/sim/answer_timing.h"
#include "tools/sim/faults.h"
#include "tools/sim/sim_decoder.h"

namespace zb::sim {

struct RunnerOptions {
    SimOptions sim;
    std::vector<FaultRate> faults;
    bool flood = false;  // passings as fast as the line takes them, not at the rate
    AnswerTiming answers{};
};

// Plays the decoder on the master side of a pseudo-terminal: reads what the console writes,
// answers, and sends passings, with the faults asked for. Runs in the calling thread (Run) or
// in a thread of its own (Start/Stop).
class SimRunner {
  public:
    SimRunner(int masterFd, RunnerOptions options);
    ~SimRunner();

    // Runs until `stop` turns true or the line breaks (the far side closed it).
    void Run(const std::atomic<bool>& stop);
    // Moves the decoder onto another line (the next client of a TCP line), its state kept;
    // what waited to go out on the old line is dropped. Not while running.
    void Attach(int fd);
    void Start();
    void Stop();

    // After Run: no new passings; writes what waits and gives the reader up to `ms` to take
    // it all (`unread` tells how much it has not taken yet), so that a stop loses nothing
    // already counted as sent.
    void Drain(int ms, const std::function<int()>& unread);

    // Runs `work` on the runner's thread before its next turn (the decoder and the injector are
    // not shared between threads otherwise), with the runner's time; the messages it returns
    // are sent.
    using Work =
        std::function<std::vector<std::string>(SimDecoder&, FaultInjector&, std::int64_t nowMs)>;
    void Post(Work work);

    // Passings whose last byte has gone out on the line.
    std::uint64_t PassingsSent() const { return passingsSent_; }
    std::uint64_t BytesWritten() const { return bytesWritten_; }
    std::uint64_t FaultsInjected() const { return faultsInjected_; }
    int DecoderNumber() const { return decoderNumber_; }
    std::uint64_t AnswersLeftOut() const { return answersLeftOut_; }
    // Fixed when the runner is made: safe from any thread.
    std::vector<std::uint32_t> WeakTransponders() const { return decoder_.WeakTransponders(); }

  private:
    void Turn(std::int64_t nowMs);
    void Queue(const std::vector<std::string>& messages);
    bool WritePending(std::int64_t nowMs);
    std::size_t PendingBytes() const;
    void RunPosted(std::int64_t nowMs);

    int master_;
    RunnerOptions options_;
    SimDecoder decoder_;
    FaultInjector injector_;
    AnswerHold answers_;
    struct Pending {
        Chunk chunk;
        std::uint64_t passings = 0;  // passings that end in this write
    };
    std::vector<Pending> pending_;
    std::uint64_t passingsQueued_ = 0;
    std::size_t pendingOffset_ = 0;    // bytes of pending_.front() already written
    std::int64_t writeNotBefore_ = 0;  // a split's pause
    std::mutex postedMutex_;
    std::vector<Work> posted_;
    std::atomic<std::uint64_t> passingsSent_{0};
    std::atomic<std::uint64_t> bytesWritten_{0};
    std::atomic<std::uint64_t> faultsInjected_{0};
    std::atomic<std::uint64_t> answersLeftOut_{0};
    std::atomic<int> decoderNumber_;
    std::int64_t origin_;  // the runner's times count from here
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace zb::sim
