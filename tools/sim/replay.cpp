#include "tools/sim/replay.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace zb::sim {
namespace {

constexpr int kStopCheckMs = 200;                // how often a wait looks at the stop flag
constexpr std::int64_t kSettleMicros = 50000;    // a reader that has just opened sets its line up
constexpr std::int64_t kDrainedMicros = 200000;  // empty this long: the reader took everything
constexpr std::int64_t kStuckMicros = 3000000;   // no progress this long: nobody reads

// Timeout for poll: from now to `due`, at most `cap` ms, at least 0; rounded up so that a wait
// never ends just before its time.
int TimeoutMs(std::int64_t due, std::int64_t now, int cap) {
    if (due <= now) return 0;
    return static_cast<int>(std::min<std::int64_t>((due - now + 999) / 1000, cap));
}

}  // namespace

Replay::Replay(PseudoTerminal& line, const std::vector<CaptureRecord>& records,
               ReplayOptions options)
    : line_(line), options_(options) {
    for (const CaptureRecord& record : records)
        if (record.kind == CaptureKind::In) pieces_.push_back({record.micros, record.bytes});
    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch_ < 0 || inotify_add_watch(watch_, line_.Path().c_str(), IN_OPEN | IN_CLOSE) < 0)
        throw std::runtime_error("cannot watch " + line_.Path() + ": " + std::strerror(errno));
}

Replay::~Replay() {
    if (watch_ >= 0) close(watch_);
}

void Replay::FollowReaders() {
    alignas(inotify_event) char events[4096];
    for (;;) {
        ssize_t n = read(watch_, events, sizeof events);
        if (n <= 0) return;
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->mask & IN_OPEN) ++readers_;
            if (event->mask & IN_CLOSE) readers_ = std::max(0, readers_ - 1);
            at += sizeof(inotify_event) + event->len;
        }
    }
}

bool Replay::DropInput() {
    char buffer[4096];
    for (;;) {
        ssize_t n = read(line_.Master(), buffer, sizeof buffer);
        if (n > 0) continue;
        return n == 0 || errno == EAGAIN || errno == EINTR || errno == EIO;
    }
}

bool Replay::WaitUntil(std::int64_t due, const std::atomic<bool>& stop) {
    for (;;) {
        if (stop) return false;
        const std::int64_t now = SteadyMicros();
        if (now >= due) return true;
        pollfd fds[] = {{line_.Master(), POLLIN, 0}, {watch_, POLLIN, 0}};
        if (poll(fds, 2, TimeoutMs(due, now, kStopCheckMs)) < 0 && errno != EINTR) return false;
        if ((fds[0].revents & POLLIN) && !DropInput()) return false;
        if (fds[0].revents & POLLNVAL) return false;
        if (fds[1].revents & POLLIN) FollowReaders();
    }
}

bool Replay::WaitForReader(const std::atomic<bool>& stop) {
    FollowReaders();
    if (readers_ > 0) return true;
    const std::int64_t since = SteadyMicros();
    while (readers_ == 0) {
        pollfd fd{watch_, POLLIN, 0};
        if (stop) return false;
        if (poll(&fd, 1, kStopCheckMs) < 0 && errno != EINTR) return false;
        FollowReaders();
    }
    if (!WaitUntil(SteadyMicros() + kSettleMicros, stop)) return false;
    pausedMicros_ += SteadyMicros() - since;
    return true;
}

bool Replay::Write(const std::string& bytes, const std::atomic<bool>& stop) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(line_.Master(), bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            bytesWritten_ += static_cast<std::uint64_t>(n);
            continue;
        }
        if (errno != EAGAIN && errno != EINTR) return false;
        // The line is full: wait for room, still dropping what comes the other way; a line
        // nobody reads any more waits for its next reader.
        pollfd fds[] = {{line_.Master(), POLLIN | POLLOUT, 0}, {watch_, POLLIN, 0}};
        if (stop) return false;
        poll(fds, 2, kStopCheckMs);
        if ((fds[0].revents & POLLIN) && !DropInput()) return false;
        if (fds[1].revents & POLLIN) FollowReaders();
        if (readers_ == 0 && !WaitForReader(stop)) return false;
    }
    ++piecesWritten_;
    return true;
}

void Replay::Drain(const std::atomic<bool>& stop) {
    std::int64_t emptySince = -1, lastProgress = SteadyMicros();
    int lastLeft = -1;
    while (!stop) {
        const std::int64_t now = SteadyMicros();
        const int left = line_.Unread();
        if (left != lastLeft) lastProgress = now;
        lastLeft = left;
        if (left > 0) {
            emptySince = -1;
        } else if (emptySince < 0) {
            emptySince = now;
        } else if (now - emptySince >= kDrainedMicros) {
            return;
        }
        if (now - lastProgress >= kStuckMicros) return;
        if (!WaitUntil(now + 10000, stop)) return;
    }
}

bool Replay::Run(const std::atomic<bool>& stop) {
    if (!WaitForReader(stop)) return false;
    do {
        const std::int64_t start = SteadyMicros();
        pausedMicros_ = 0;
        const std::int64_t first = pieces_.empty() ? 0 : pieces_.front().micros;
        for (const Piece& piece : pieces_) {
            if (readers_ == 0 && !WaitForReader(stop)) return false;
            if (!options_.asFast) {
                const double gap = static_cast<double>(piece.micros - first) / options_.speed;
                if (!WaitUntil(start + pausedMicros_ + static_cast<std::int64_t>(gap), stop))
                    return false;
            }
            if (!Write(piece.bytes, stop)) return false;
        }
    } while (options_.loop && !stop);
    Drain(stop);
    return !stop;
}

}  // namespace zb::sim
