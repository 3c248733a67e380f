#include "capture/console_capture.h"

#include "seams/console.h"

namespace zb {

bool StartConsoleCapture(CaptureWriter& writer, const std::string& path, Operator& op) {
    const std::string why = writer.Open(path);
    if (why.empty()) return true;
    op.MessageBox("Impossibile scrivere la cattura in " + path + ": " + why +
                      "\nLa console prosegue senza cattura.",
                  kAppTitle, Operator::Icon::Warning);
    return false;
}

}  // namespace zb
