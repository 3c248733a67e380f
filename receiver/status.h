#pragma once

// The status bar texts, the raw view line of a port reading, and the cut of the text areas
// that grow.

#include <cstddef>
#include <string>
#include <string_view>

#include "seams/console.h"

namespace zb {

inline constexpr std::size_t kTextAreaLimit = 65000;  // longer than this is cut...
inline constexpr std::size_t kTextAreaKeep = 60000;   // ...to its first this many characters

// Writes the "Tempo", "Status" and "Settings" panels, in that order.
void WriteStatusPanels(Console& console);

// Date, blank, time, "msg ricevuto : ", each byte as a blank and its value, "   lunghezza
// msg=" and the number of bytes.
std::string RawViewLine(const std::string& date, const std::string& time, std::string_view bytes);

// Cuts txtComodo, txtDatiInviati and txt_TA_Inviati back when they grew too long. The journal
// is never cut.
void CutBackTextAreas(ConsoleView& view);

}  // namespace zb
