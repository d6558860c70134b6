#pragma once

#include <memory>
#include <string>

#include "tests/support/SpawnedServer.h"

class QApplication;

namespace nimbrel::testing_support {

// The test program's own X server: Xvfb on a free display of its own choosing (-displayfd), with one
// 1920 × 1080 screen and no TCP listener, started once per process as a SpawnedServer. It runs with
// -terminate, so it ends with its last client: a test program that dies without stopping it (a crash, a
// sanitizer's abort) leaves no server behind once its connection closes. Once it runs, DISPLAY names it
// for everything that connects afterwards, and the session bus is named as one that does not exist (Qt
// on xcb asks for one; libdbus would otherwise try to start one for this display; tests take their buses
// explicitly). The display's name, such as ":5", or null (and `failure` says why) when Xvfb cannot start.
// A test run in a process of its own (`ranInItsOwnProcess`) may be handed its first process's server in
// `handedDisplayVariable`: that process then takes the display named there as its own and starts none, Qt
// connects to it whatever DISPLAY names, and DISPLAY is left as the process started with it.
const std::string* ownXvfbDisplay(std::string& failure);
inline constexpr const char* handedDisplayVariable = "NIMBREL_TEST_HANDED_DISPLAY";

// The test program's application on its own Xvfb server, Qt's xcb platform: made on first use, before
// any other use of qtApplication() in the program; null (and `failure` says why) when Xvfb cannot start.
QApplication* qtApplicationOnXvfb(std::string& failure);

// An Xvfb of the caller's own with the same screen, for programs the test runs under it: it stays for as
// long as the object, whoever connects and leaves, and is named by ":" and its ready line. Null (and
// `failure` says why) when Xvfb cannot start. The test program's environment is left alone.
std::unique_ptr<SpawnedServer> startXvfb(std::string& failure);

}  // namespace nimbrel::testing_support
