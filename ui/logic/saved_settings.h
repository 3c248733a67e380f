#pragma once

#include "seams/console.h"
#include "seams/settings_store.h"

namespace zb {

// Section of the store that keeps the port's values under the application title.
inline constexpr const char* kPropertiesSection = "Properties";

// Writes "Settings", "CommPort", "Handshaking" (each read from the port now) and "Echo", in that
// order. A store that fails is passed over.
void SaveProperties(SerialPort& port, SettingsStore& store, bool echo);

// Gives the stored settings text, port number and flow control back to the port, in that order.
// A refusal is remembered and the next value is still tried; a later success does not clear it.
// The remembered failure is shown (once, in the warning box, with the port's text) after the
// settings text and after the flow control; a refused port number with no stored flow control
// is passed over. Returns false when a warning was shown.
bool RestoreProperties(Console& console, SettingsStore& store);

}  // namespace zb
