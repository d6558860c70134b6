#pragma once

#include <string>

#include "app/shell/DiagnosticsExporterInput.h"

namespace nimbrel::DiagnosticsExporter {

// The plain-text diagnostics report a user copies when reporting a problem: the program's identity and
// where it lies, the island's and the settings' state, one line per content source (by source id), the
// router's counters and the backend of each facility. People read it and paste it into support
// requests, so its lines and their wording stay as they are. Lines are joined by a newline; none ends
// the last.
std::string report(const Input& input);

}  // namespace nimbrel::DiagnosticsExporter
