#pragma once

// The named controls of the window and its dialogs, built from layout tables; and the one way
// a window is placed on the screen.

#include <QRect>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "seams/console_view.h"

class QWidget;

namespace zb {

// A place in twips: left, top, width, height.
struct Place {
    int x, y, width, height;
    QRect Rect() const;
};

// What a row of a layout table builds. Captions that do not fit their control in this system's
// font are set in a smaller one (see fit_text.h).
enum class Kind {
    Frame,          // a group box titled with the caption
    Label,          // a caption that wraps, from the top left
    LineLabel,      // a caption on one line, centred in the label's height
    NoteLabel,      // a Label with a single border on light grey, in the title bar's colour
    Button,         // a push button that never becomes the default by taking the focus
    DefaultButton,  // the push button that Enter presses
    List,           // a pick-only drop-down list; its owner fills it
    Option,         // an option button
    CheckBox,
    TextField,   // the caption is its initial text
    SetupField,  // a hardware set-up field, right-aligned; the caption is its stored text
};

// One named control of a layout table: what it is, what it shows and where it stands.
struct Control {
    Kind kind;
    const char* name;
    const char* caption;
    Place place;
    // The frame the control stands in, built by an earlier row; nullptr: the table's root.
    const char* frame = nullptr;
    // The element `index` of the control array `name`; -1 for a control of its own.
    int index = -1;
    // The items of a List; an Option's caption is item `index`. nullptr: the caption stands.
    const std::vector<std::string>* items = nullptr;
    // The handle by which the console's handlers reach the control, where they do.
    std::optional<Ctl> bound = std::nullopt;
};

// Builds the control of one row on `container`, in its window's font even inside a frame whose
// font was made smaller to fit its title.
QWidget* AddControl(QWidget* container, const Control& row);

// Builds the rows in their order on `root`, each in the frame that its row names. Returns the
// controls in the rows' order.
std::vector<QWidget*> AddControls(QWidget* root, std::span<const Control> rows);

// A label and the control beside it that it names: assistive tools read the label's caption as
// the control's name.
struct LabelFor {
    const char* label;
    const char* control;
};

// Ties each label to its control, both found by name under `root`.
void SetLabels(QWidget* root, std::span<const LabelFor> pairs);

// Places a top-level window, by its outer size (title bar and borders included), in the middle
// of the screen's work area when it is first shown: only then does the platform know its frame.
void CentreOnScreenWhenShown(QWidget& window);

// Centres the window now. A frame the platform does not know yet (X11 before the window manager
// has framed the window) is taken to be as wide as the frame of the window's parent window.
void CentreOnScreen(QWidget& window);

}  // namespace zb
