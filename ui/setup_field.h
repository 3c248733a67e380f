#pragma once

#include <QLineEdit>
#include <functional>

#include "ui/multi_row_tabs.h"

namespace zb {

// A hardware set-up field: validated when the operator moves the focus away (Tab, a click
// elsewhere, a shortcut). An invalid text keeps the focus in the field; the validator paints it.
class SetupField : public QLineEdit, public FocusKeeper {
    Q_OBJECT
  public:
    explicit SetupField(QWidget* parent = nullptr);

    // Returns whether the focus may move on.
    void SetValidator(std::function<bool()> validate) { validate_ = std::move(validate); }
    // Paints the normal or the red background and remembers the verdict.
    void SetValid(bool valid);
    bool Valid() const { return valid_; }
    // Validates now; a tab switch away from the field waits for a valid text.
    bool MayLoseFocus() override { return !validate_ || validate_(); }

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    std::function<bool()> validate_;
    bool valid_ = true;
};

}  // namespace zb
