#pragma once

#include <string>

namespace zb {

// The person at the console: modal input boxes and message boxes.
class Operator {
  public:
    enum class Icon { None, Warning };

    virtual ~Operator() = default;

    // Modal input box. Cancel yields the empty text, as an empty answer does.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultAnswer) = 0;
    // Modal message box with one OK button.
    virtual void MessageBox(const std::string& text, const std::string& caption, Icon icon) = 0;
};

}  // namespace zb
