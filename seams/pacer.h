#pragma once

namespace zb {

// Time passing on the one user-interface thread.
class Pacer {
  public:
    virtual ~Pacer() = default;

    // Blocks the thread; nothing else runs meanwhile. ms >= 0.
    virtual void Sleep(int ms) = 0;
    // Lets pending window events (timer ticks, clicks, repaints) run once.
    virtual void ProcessEvents() = 0;
    // Lets pending events run, then waits up to ms for more work to arrive: the polite way
    // to wait for a device without spinning the processor.
    virtual void Idle(int ms) = 0;
};

}  // namespace zb
