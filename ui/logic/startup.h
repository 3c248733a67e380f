#pragma once

#include <string>

#include "seams/console.h"
#include "seams/settings_store.h"

namespace zb {

inline constexpr const char* kDecoderPrompt =
    "Inserire il numero del decoder con cui si vuole operare.  (0 a 250)";
inline constexpr const char* kDecoderPromptTitle = "Richiesta parametro";

// Load of the main window, before it is first shown: hides the command buttons, lets each port
// reading take everything waiting, gives the saved port values back to the port, asks for the
// decoder number until one is accepted, empties the frame buffers, sets the hardware set-up
// fields to "0" and hides their notes. A saved value the port refuses is shown in the warning
// box and start-up goes on: the port keeps what it accepted, and frames still get a decoder
// number. Labelling the grid is the window's part (GridLabel).
void StartUp(Console& console, SettingsStore& store);

// The label of grid column `column` (1..199) in the first non-fixed row: "TXT", "start", then
// "giro 1" .. "giro 197".
std::string GridLabel(int column);
inline constexpr int kGridLabelledColumns = 199;

}  // namespace zb
