#pragma once

#include <string>
#include <vector>

#include "seams/console.h"
#include "seams/settings_store.h"

namespace zb {

// The lists of the port properties dialog, in the order they are shown.
struct PropertyLists {
    std::vector<std::string> ports;     // "Com1" .. "Com50": item i is port number i + 1
    std::vector<std::string> speeds;    // the speed field as written
    std::vector<std::string> dataBits;  // "4" .. "8"
    std::vector<std::string> parities;  // first letter = parity letter
    std::vector<std::string> stopBits;  // "1", "1,5", "2"
    std::vector<std::string> flows;     // index = Handshaking value
    std::vector<std::string> echoes;    // "Off", "On"
};
const PropertyLists& PropertyItems();

// What the dialog shows selected: an index into each list, -1 where the port's value matches
// no item (the list then shows no selection and OK keeps the port's own value for it).
struct PropertyChoices {
    int port = -1;
    int speed = -1;
    int dataBits = -1;
    int parity = -1;
    int stopBits = -1;
    int flow = -1;
    bool echo = false;
};

// The port's current values as the dialog shows them at opening. The settings text is cut at
// fixed distances from its end (speed, parity, data bits, stop bits); echo always starts "Off".
PropertyChoices LoadPropertySettings(const SerialPort& port);

// The settings text the choices stand for, as 9600,N,8,1 (1.5 with a point). A list without a
// selection contributes the field of `current`, the port's settings text now.
std::string ChoicesSettingsText(const PropertyChoices& choices, const std::string& current);

// OK of the dialog: changes the port number (closing and reopening an open port), writes the
// settings text and the flow control, saves them. On the first refusal shows the port's text
// and returns false: the dialog stays open and nothing is saved. Returns true when the dialog
// may close.
bool PropertiesOk(Console& console, SettingsStore& store, const PropertyChoices& choices);

}  // namespace zb
