#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "seams/console.h"
#include "seams/settings_store.h"
#include "ui/logic/properties.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace zb {

// The device each "ComN" stands for, for N = 1, 2, ...; "" where none.
using PortDeviceList = std::function<std::vector<std::string>()>;

// frmProperties: port number, speed, data bits, parity, stop bits, flow control and echo.
// Opens showing the port's values; OK applies and saves them, Annulla and the close box change
// nothing. Escape does nothing.
class PropertiesDialog : public QDialog {
    Q_OBJECT
  public:
    PropertiesDialog(Console& console, SettingsStore& store, PortDeviceList devices,
                     QWidget* parent = nullptr);

    // What the controls show now.
    PropertyChoices Choices() const;
    // Selects the controls as the choices say (-1: no selection).
    void Show(const PropertyChoices& choices);

    void OkClick();
    int FlowChoice() const { return flowChoice_; }
    bool EchoChoice() const { return echoChoice_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Build();
    QWidget* BuildPanel();
    void LoadPropertySettings();
    void ShowDevice(int portIndex);

    Console& console_;
    SettingsStore& store_;
    std::vector<std::string> devices_;
    QComboBox* cboPort_ = nullptr;
    QComboBox* cboSpeed_ = nullptr;
    QComboBox* cboDataBits_ = nullptr;
    QComboBox* cboParity_ = nullptr;
    QComboBox* cboStopBits_ = nullptr;
    QLabel* lblDevice_ = nullptr;
    std::vector<QRadioButton*> optFlow_;
    std::vector<QRadioButton*> optEcho_;
    int flowChoice_ = 0;
    bool echoChoice_ = false;
};

}  // namespace zb
