#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "seams/console.h"
#include "seams/settings_store.h"
#include "ui/controls.h"
#include "ui/properties_dialog.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace zb {

class MultiRowTabs;

class SetupField;
class TextArea;

// What the window is built on.
struct WindowParts {
    SerialPort& port;
    Clock& clock;
    Pacer& pacer;
    SettingsStore& store;
    // Timer1's work, every 100 ms from the window's creation on.
    std::function<void(Console&)> tick;
    // The device behind each "ComN", shown by the properties dialog.
    PortDeviceList devices;
    // Who answers prompts and message boxes; nullptr: this window's own modal boxes.
    Operator* op = nullptr;
};

// Zb_test, the console's main window. It is the console's view (the texts, labels, panels and
// buttons the handlers touch) and, unless told otherwise, its operator (modal input and message
// boxes). Every control is named as in the layout tables (see control_names.h for arrays), and
// stands at its stored place; resizing the window moves nothing.
class MainWindow : public QMainWindow, public ConsoleView, public Operator {
    Q_OBJECT
  public:
    explicit MainWindow(WindowParts parts, QWidget* parent = nullptr);
    ~MainWindow() override;

    Console& console() { return console_; }

    // Load: start-up before the window is first shown, and the grid's labels.
    void Load();

    // Handlers bound to the controls.
    void ComandoClick(int index);
    void MnuOpenClick();
    void MnuPropertiesClick();
    void MnuAboutClick();
    void Timer1Timer();

    // ConsoleView
    std::string Text(Ctl control) override;
    void SetText(Ctl control, const std::string& text) override;
    void PrependLine(Ctl control, const std::string& line) override;
    void Append(Ctl control, const std::string& text) override;
    std::size_t Length(Ctl control) override;
    void Truncate(Ctl control, std::size_t characters) override;
    void SetVisible(Ctl control, bool visible) override;
    bool Checked(Ctl control) override;
    void SetFieldValid(Ctl control, bool valid) override;
    void SetStatusPanel(const std::string& key, const std::string& text) override;
    void SetCommandButtonsVisible(bool visible) override;
    void SetOpenChecked(bool checked) override;

    // Operator
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultAnswer) override;
    void MessageBox(const std::string& text, const std::string& caption, Icon icon) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Building (window_layout.cpp).
    void BuildWindow();
    void BuildMenus();
    void BuildStatusBar();
    void BuildCommandTabs(QWidget* page);
    // Builds the rows on `root` and gives the handlers the controls they reach.
    void AddBoundControls(QWidget* root, std::span<const Control> rows);
    void BuildTextTabs(MultiRowTabs* tabs);
    void BuildGrid(QWidget* page);
    void BuildTestTab(QWidget* page);
    void LabelGrid();

    SetupField* InvalidSetupField() const;

    WindowParts parts_;
    Console console_;
    std::map<Ctl, TextArea*> areas_;
    std::map<Ctl, QLineEdit*> fields_;
    std::map<Ctl, SetupField*> setupFields_;
    std::map<Ctl, QLabel*> labels_;
    std::map<Ctl, QCheckBox*> boxes_;
    std::map<int, QPushButton*> comando_;
    std::map<std::string, QLabel*> panels_;
    // The panels of a fixed width, whose texts are fitted to them.
    std::set<QLabel*> fittedPanels_;
    QAction* mnuOpen_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

}  // namespace zb
