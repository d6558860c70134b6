#pragma once

#include <functional>

#include <QApplication>

#include "tests/support/ConditionWait.h"

namespace nimbrel::testing_support {

// The one application object of a test program (offscreen in CTest), made on first use. It can show
// widgets, and it is destroyed when the tests end, before the library state it depends on is torn
// down at exit.
QApplication& qtApplication();

// Runs the event loop until the condition holds; false when it still does not after `timeoutMs`.
bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = conditionDeadlineMs);

}  // namespace nimbrel::testing_support
