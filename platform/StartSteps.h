#pragma once

#include <string_view>

namespace nimbrel::StartSteps {

// Whether the environment variable NIMBREL_START_STEPS is set to a non-zero number (read once). Then
// each step of the start that `mark` names writes one line to standard error,
// "start step <steady clock in ns> <step>", which startup_bench reads to time the steps against its
// spawn of the program (the steady clock is the machine's monotonic one, shared by every process).
bool enabled();

// Writes the line of `step` when the steps are enabled; costs one test of a flag otherwise.
void mark(std::string_view step);

// When the steps are enabled, marks "first paint" at the first paint of any of the program's widgets;
// nothing otherwise. Called once the application exists.
void markFirstPaint();

}  // namespace nimbrel::StartSteps
