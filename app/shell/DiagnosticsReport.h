#pragma once

#include <string>

#include "app/shell/DiagnosticsReportInput.h"

namespace nimbrel {

// The plain-text diagnostics report a user copies when reporting a problem: the program's identity,
// then one line per fact of the input, then one line per content source. Lines end with a newline.
std::string renderDiagnosticsReport(const DiagnosticsReportInput& input);

}  // namespace nimbrel
