#include "tools/sim/pseudo_terminal.h"

#if defined(_WIN32)
// No pseudo-terminals: the constructor refuses, and nothing else is ever reached.
#elif defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif
#ifndef _WIN32
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zb::sim {
namespace {

[[maybe_unused]] std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

PseudoTerminal::PseudoTerminal() {
#ifdef _WIN32
    throw std::runtime_error(
        "Windows has no pseudo-terminals: run the simulator on Linux or macOS");
#else
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw SystemError("no pseudo-terminal");
    path_ = name;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
#endif
}

PseudoTerminal::~PseudoTerminal() {
    Close();
}

void PseudoTerminal::Link(const std::string& link) {
#ifdef _WIN32
    throw std::runtime_error("cannot link " + link + ": no pseudo-terminal");
#else
    struct stat info {};
    if (lstat(link.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode))
            throw std::runtime_error(link + " exists and is not a link; not replaced");
        unlink(link.c_str());
    }
    if (symlink(path_.c_str(), link.c_str()) != 0) throw SystemError("cannot link " + link);
    link_ = link;
#endif
}

int PseudoTerminal::Unread() const {
#ifdef _WIN32
    return 0;
#else
    int waiting = 0;
    if (slave_ < 0 || ioctl(slave_, FIONREAD, &waiting) != 0) return 0;
    return waiting;
#endif
}

void PseudoTerminal::Close() {
#ifndef _WIN32
    if (!link_.empty()) unlink(link_.c_str());
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
#endif
    link_.clear();
    slave_ = master_ = -1;
}

}  // namespace zb::sim
