#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "seams/operator.h"

class QLabel;
class QPushButton;

namespace zb {

// frmAbout: the title, version, comment and legal notice, OK, and "&System Info...".
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    // Starts a program in its own process; false when it could not be started.
    using ProgramStarter = std::function<bool(const std::string& program)>;

    // `searchPath` is where system-information programs are looked for (the PATH by default).
    AboutDialog(Operator& op, QWidget* parent = nullptr, ProgramStarter start = {},
                std::string searchPath = DefaultSearchPath());

    static std::string DefaultSearchPath();

    // Click of "&System Info...": starts the system-information program or says there is none.
    void StartSysInfo();

  private:
    void Build();
    void Load();

    Operator& op_;
    ProgramStarter start_;
    std::string searchPath_;
};

}  // namespace zb
