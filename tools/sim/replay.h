#pragma once

// Plays the device side of a capture on a pseudo-terminal: every read the capture holds is
// written to the line as one piece, in order, at its recorded time (the gaps scaled by the
// speed), so that the program on the other end gets the same pieces with the same pauses.
// What that program writes is read and dropped.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "capture/capture_file.h"
#include "tools/sim/pseudo_terminal.h"

namespace zb::sim {

struct ReplayOptions {
    double speed = 1.0;   // 2: the gaps last half as long
    bool asFast = false;  // no gaps: as fast as the line takes the pieces
    bool loop = false;    // from the start again after the last piece
};

class Replay {
  public:
    // Keeps the reads of `records` (a gap, a write of the console's: nothing to play). Starts
    // watching the device for programs that open it; throws std::runtime_error when it cannot.
    Replay(PseudoTerminal& line, const std::vector<CaptureRecord>& records, ReplayOptions options);
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    std::size_t Pieces() const { return pieces_.size(); }

    // Waits for a program to open the device, then plays the pieces; while no program has the
    // device open, it waits again and the times move on with it. Returns once the last piece
    // has been taken by the reader (or after a while, if nobody takes it), or at `stop`.
    // False when stopped or the line broke.
    bool Run(const std::atomic<bool>& stop);

    std::uint64_t PiecesWritten() const { return piecesWritten_; }
    std::uint64_t BytesWritten() const { return bytesWritten_; }

  private:
    struct Piece {
        std::int64_t micros;
        std::string bytes;
    };

    // Waits until `dueMicros` (steady clock) while dropping what the reader writes and following
    // its opens and closes. False at `stop` or a broken line.
    bool WaitUntil(std::int64_t dueMicros, const std::atomic<bool>& stop);
    bool WaitForReader(const std::atomic<bool>& stop);
    bool Write(const std::string& bytes, const std::atomic<bool>& stop);
    void Drain(const std::atomic<bool>& stop);
    void FollowReaders();
    bool DropInput();

    PseudoTerminal& line_;
    std::vector<Piece> pieces_;
    ReplayOptions options_;
    int watch_ = -1;                 // inotify descriptor watching the device
    int readers_ = 0;                // programs that have the device open now
    std::int64_t pausedMicros_ = 0;  // time spent waiting for a reader while playing
    std::uint64_t piecesWritten_ = 0;
    std::uint64_t bytesWritten_ = 0;
};

}  // namespace zb::sim
