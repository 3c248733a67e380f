#pragma once

#include <cstddef>
#include <string>

namespace zb {

// The named controls whose texts, visibility or check state the handlers touch.
enum class Ctl {
    // text areas
    txtDatiRicevuti,  // journal, newest line on top, never cut
    txtDatiInviati,   // report of the last frame sent
    txtComodo,        // raw view of each port reading, newest on top
    txt_TA_Inviati,   // automatic test's progress log, newest at the bottom
    // text fields
    SetUpH_4byte,
    SetUpH_1byte_04,
    SetUpH_1byte_03,
    SetUpH_1byte_02,
    SetUpH_1byte_01,
    Pausa,
    Cicli,
    // labels and captions
    Messaggi,
    lbl4byte,
    lblSingolibyte,
    WindowCaption,
    // check boxes of the automatic test
    CheckVF,
    CheckMD,
    CheckPM,
    CheckDO,
};

// What the handlers read and write on screen. Texts are UTF-8; line ends are CR LF.
class ConsoleView {
  public:
    virtual ~ConsoleView() = default;

    virtual std::string Text(Ctl control) = 0;
    virtual void SetText(Ctl control, const std::string& text) = 0;
    // Puts the line and CR LF in front of the current text (journal, raw view).
    virtual void PrependLine(Ctl control, const std::string& line) = 0;
    // Adds text at the end.
    virtual void Append(Ctl control, const std::string& text) = 0;
    // Length in characters, not bytes.
    virtual std::size_t Length(Ctl control) = 0;
    // Keeps the first `characters` characters.
    virtual void Truncate(Ctl control, std::size_t characters) = 0;

    virtual void SetVisible(Ctl control, bool visible) = 0;
    virtual bool Checked(Ctl control) = 0;
    // Normal window background when valid, red when not.
    virtual void SetFieldValid(Ctl control, bool valid) = 0;

    // Status bar panel by key: "Tempo", "Status", "Settings".
    virtual void SetStatusPanel(const std::string& key, const std::string& text) = 0;
    // All 29 "Invia comando" buttons at once.
    virtual void SetCommandButtonsVisible(bool visible) = 0;
    // Check mark of "&Open COMM".
    virtual void SetOpenChecked(bool checked) = 0;
};

}  // namespace zb
