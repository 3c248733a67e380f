#include "tools/sim/line_io.h"

#ifndef _WIN32
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace zb::sim {

LineState WaitOnLine(int line, bool forRead, bool forWrite, int ms) {
#ifdef _WIN32
    (void)line, (void)forRead, (void)forWrite, (void)ms;
    return {false, true};
#else
    pollfd fd{line, static_cast<short>((forRead ? POLLIN : 0) | (forWrite ? POLLOUT : 0)), 0};
    if (poll(&fd, 1, ms) <= 0) return {};
    const bool readable = (fd.revents & POLLIN) != 0;
    return {readable, !readable && (fd.revents & (POLLNVAL | POLLERR | POLLHUP)) != 0};
#endif
}

std::optional<std::size_t> ReadFromLine(int line, char* buffer, std::size_t size) {
#ifdef _WIN32
    (void)line, (void)buffer, (void)size;
    return std::nullopt;
#else
    const ssize_t n = read(line, buffer, size);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    return std::nullopt;  // 0: the end of the stream
#endif
}

std::optional<std::size_t> WriteToLine(int line, const char* bytes, std::size_t size) {
#ifdef _WIN32
    (void)line, (void)bytes, (void)size;
    return std::nullopt;
#else
    const ssize_t n = write(line, bytes, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EAGAIN || errno == EINTR) return 0;  // the line is full for now
    return std::nullopt;
#endif
}

}  // namespace zb::sim
