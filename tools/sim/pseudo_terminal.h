#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zb::sim {

// A pseudo-terminal whose far end plays a serial device. The slave is set to raw mode and kept
// open here as well, so that the line stays up while no program has the device open. Windows
// has no pseudo-terminals: there the constructor throws.
class PseudoTerminal {
  public:
    // Throws std::runtime_error when the system gives no pseudo-terminal.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int Master() const { return master_; }
    // The device a serial program opens, e.g. /dev/pts/3.
    const std::string& Path() const { return path_; }

    // Makes `link` a symbolic link to the device (replacing an old link, never another file);
    // removed again by Close(). Throws std::runtime_error with the reason when it cannot.
    void Link(const std::string& link);

    // Bytes written to the line that the program on the device has not read yet.
    int Unread() const;

    // The device vanishes: both ends closed, the link removed. Safe to call twice.
    void Close();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::string link_;
};

// The master side as the simulator's loop uses it (`master` from PseudoTerminal::Master()).
struct MasterState {
    bool readable = false;
    bool closed = false;  // the master is no longer open
};
// Waits up to `ms` until the master has bytes to read (when `forRead`) or room to write (when
// `forWrite`).
MasterState WaitOnMaster(int master, bool forRead, bool forWrite, int ms);
// Reads what waits, up to `size` bytes; 0 when nothing does.
std::size_t ReadMaster(int master, char* buffer, std::size_t size);
// Writes what the line takes now, possibly nothing; nothing at all when the line is gone.
std::optional<std::size_t> WriteMaster(int master, const char* bytes, std::size_t size);

}  // namespace zb::sim
