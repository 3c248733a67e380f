#pragma once

// The capture the console is started with (zb_test --capture FILE).

#include <string>

#include "capture/capture_file.h"
#include "seams/operator.h"

namespace zb {

// Opens `path` for `writer`. When it cannot be written the operator is told in a warning box
// and the console runs on without a capture. True when the capture is open.
bool StartConsoleCapture(CaptureWriter& writer, const std::string& path, Operator& op);

}  // namespace zb
