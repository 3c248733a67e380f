#include "tools/sim/sim_runner.h"

#include <algorithm>
#include <chrono>

#include "tools/sim/line_io.h"

namespace zb::sim {
namespace {

constexpr int kTurnMs = 5;
constexpr int kSettleMs = 200;
constexpr std::size_t kReadSize = 4096;
constexpr std::size_t kPassingsPerTurn = 256;
constexpr std::size_t kBacklogBytes = 16 * 1024;  // no new passings while this much waits

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SimRunner::SimRunner(int masterFd, RunnerOptions options)
    : master_(masterFd),
      options_(std::move(options)),
      decoder_(options_.sim),
      injector_(options_.faults, options_.sim.seed),
      answers_(options_.answers, options_.sim.seed),
      decoderNumber_(options_.sim.decoder),
      origin_(NowMs()) {}

SimRunner::~SimRunner() {
    Stop();
}

void SimRunner::Start() {
    stop_ = false;
    thread_ = std::thread([this] { Run(stop_); });
}

void SimRunner::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void SimRunner::Attach(int fd) {
    master_ = fd;
    pending_.clear();
    answers_.Drop();
    pendingOffset_ = 0;
    writeNotBefore_ = 0;
}

void SimRunner::Post(Work work) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(work));
}

void SimRunner::RunPosted(std::int64_t nowMs) {
    std::vector<Work> work;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        work.swap(posted_);
    }
    for (Work& w : work) Queue(w(decoder_, injector_, nowMs));
}

std::size_t SimRunner::PendingBytes() const {
    std::size_t total = 0;
    for (const Pending& p : pending_) total += p.chunk.bytes.size();
    return total - pendingOffset_;
}

void SimRunner::Queue(const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    for (Chunk& chunk : injector_.Apply(messages)) {
        // Unsplit output joins the last write waiting, so a flood goes out in large writes.
        if (!pending_.empty() && pending_.back().chunk.pauseAfterMs == 0) {
            pending_.back().chunk.bytes += chunk.bytes;
            pending_.back().chunk.pauseAfterMs = chunk.pauseAfterMs;
        } else {
            pending_.push_back({std::move(chunk)});
        }
    }
    // The messages end in the last write: their passings count as sent once it is out.
    pending_.back().passings += decoder_.PassingsSent() - passingsQueued_;
    passingsQueued_ = decoder_.PassingsSent();
    faultsInjected_ = injector_.Injected();
}

// Returns false when the line is gone.
bool SimRunner::WritePending(std::int64_t nowMs) {
    while (!pending_.empty() && nowMs >= writeNotBefore_) {
        Chunk& chunk = pending_.front().chunk;
        std::optional<std::size_t> n = WriteToLine(master_, chunk.bytes.data() + pendingOffset_,
                                                   chunk.bytes.size() - pendingOffset_);
        if (!n) return false;
        bytesWritten_ += *n;
        pendingOffset_ += *n;
        if (pendingOffset_ < chunk.bytes.size()) return true;
        writeNotBefore_ = nowMs + chunk.pauseAfterMs;
        passingsSent_ += pending_.front().passings;
        pending_.erase(pending_.begin());
        pendingOffset_ = 0;
    }
    return true;
}

void SimRunner::Turn(std::int64_t nowMs) {
    Queue(answers_.Due(nowMs));
    answersLeftOut_ = answers_.LeftOut();
    RunPosted(nowMs);
    if (PendingBytes() < kBacklogBytes) {
        Queue(decoder_.Poll(nowMs, kPassingsPerTurn));
        if (options_.flood && decoder_.AutoSending())
            Queue(decoder_.Burst(nowMs, kPassingsPerTurn));
    }
    decoderNumber_ = decoder_.DecoderNumber();
}

void SimRunner::Drain(int ms, const std::function<int()>& unread) {
    const std::int64_t until = NowMs() - origin_ + ms;
    std::int64_t now = NowMs() - origin_;
    // The reader's queue can read empty while the kernel still moves bytes into it: the line
    // counts as drained once it has stayed empty for a while. A queue that stops shrinking
    // means nobody is reading (no program has the device open).
    std::int64_t emptySince = -1;
    std::int64_t lastProgress = now;
    std::size_t lastLeft = static_cast<std::size_t>(-1);
    while (now < until && now - lastProgress < kSettleMs) {
        if (!WritePending(now)) return;
        std::size_t left = PendingBytes() + static_cast<std::size_t>(std::max(0, unread()));
        if (left < lastLeft) lastProgress = now;
        lastLeft = left;
        if (left > 0) {
            emptySince = -1;
        } else if (emptySince < 0) {
            emptySince = now;
        } else if (now - emptySince >= kSettleMs) {
            return;
        }
        WaitOnLine(master_, false, true, kTurnMs);
        now = NowMs() - origin_;
    }
}

void SimRunner::Run(const std::atomic<bool>& stop) {
    const std::int64_t origin = origin_;
    char buffer[kReadSize];
    while (!stop) {
        bool writing = !pending_.empty() && NowMs() - origin >= writeNotBefore_;
        // A held answer goes out when due, not at the next turn.
        std::int64_t untilAnswer = answers_.MsUntilNext(NowMs() - origin);
        int wait = untilAnswer < 0 ? kTurnMs
                                   : static_cast<int>(std::min<std::int64_t>(kTurnMs, untilAnswer));
        const LineState state = WaitOnLine(master_, true, writing, wait);
        std::int64_t now = NowMs() - origin;
        if (state.readable) {
            std::optional<std::size_t> n = ReadFromLine(master_, buffer, sizeof buffer);
            // The end of the stream: a network client has closed its connection.
            if (!n) return;
            if (*n > 0) answers_.Take(decoder_.Receive(std::string_view(buffer, *n), now), now);
        }
        if (state.ended) return;
        Turn(now);
        if (!WritePending(now)) return;
    }
}

}  // namespace zb::sim
