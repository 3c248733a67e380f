#pragma once

// The simulator's end of a line, whatever the line is: the master side of a pseudo-terminal or
// a client's TCP connection, as a descriptor. Nothing of this exists on Windows, where neither
// line does: there every line is found ended.

#include <cstddef>
#include <optional>

namespace zb::sim {

struct LineState {
    bool readable = false;
    bool ended = false;  // an error or a hang-up, with nothing left to read
};
// Waits up to `ms` until the line has bytes to read (when `forRead`) or room to write (when
// `forWrite`), or has ended.
LineState WaitOnLine(int line, bool forRead, bool forWrite, int ms);

// Reads what waits, up to `size` bytes: 0 when nothing does now; nothing at all when the line
// has ended (a client closed its connection, or the line failed).
std::optional<std::size_t> ReadFromLine(int line, char* buffer, std::size_t size);

// Writes what the line takes now, possibly nothing; nothing at all when the line is gone.
std::optional<std::size_t> WriteToLine(int line, const char* bytes, std::size_t size);

}  // namespace zb::sim
