#pragma once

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

}  // namespace zb::sim
