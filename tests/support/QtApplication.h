#pragma once

#include <functional>

#include <QApplication>

namespace nimbrel::testing_support {

// The one application object of a test program (offscreen in CTest), made on first use. It can show
// widgets, and it is destroyed when the tests end, before the library state it depends on is torn
// down at exit.
QApplication& qtApplication();

// Runs the event loop until the condition holds; false when it still does not after `timeoutMs`. The
// limit only keeps a broken test from hanging.
bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

}  // namespace nimbrel::testing_support
