/*
 * Starts Xvfb servers and reports failure as null plus a text. The process's own display is
 * settled once, on the first call that needs it, either from the handed variable or by starting a
 * server and pointing the environment at it. The application is made only after that, while
 * startXvfb() bypasses this shared state.
 */
#include "tests/support/XvfbServer.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>

#include "tests/support/QtApplication.h"
#include "tests/support/SpawnedServer.h"

namespace nimbrel::testing_support {

namespace {

// How long the server may take to start on a loaded machine.
constexpr int xvfbStartMs = 60'000;

// With `endsWithLastClient`, the server ends once its last client has gone (-terminate).
std::unique_ptr<SpawnedServer> spawnXvfb(bool endsWithLastClient, std::string& failure) {
    std::vector<std::string> arguments{"Xvfb", "-displayfd",   "{fd}",      "-screen",
                                       "0",    "1920x1080x24", "-nolisten", "tcp"};
    if (endsWithLastClient) {
        arguments.emplace_back("-terminate");
    }
    try {
        return std::make_unique<SpawnedServer>(arguments, xvfbStartMs);
    } catch (const std::runtime_error& error) {
        failure = std::string("Xvfb could not start: ") + error.what();
        return nullptr;
    }
}

// An empty display marks failure. With a handed display the server stays null, since another
// process owns it.
struct OwnXvfb {
    std::unique_ptr<SpawnedServer> server;
    std::string display;
    std::string failure;
};

const OwnXvfb& ownXvfb() {
    // A static local is initialised once, even under concurrent calls. A failed start is kept as
    // well: later calls report the same failure and do not try again.
    static const OwnXvfb xvfb = [] {
        OwnXvfb started;
        // The handing process's environment names Qt's platform and the session bus already.
        if (const char* handed = std::getenv(handedDisplayVariable)) {
            started.display = handed;
            return started;
        }
        started.server = spawnXvfb(true, started.failure);
        if (!started.server) {
            return started;
        }
        // The ready line is the bare display number, so "5" becomes ":5".
        started.display = ":" + started.server->readyLine();
        ::setenv("DISPLAY", started.display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nimbrel-test-session-bus", 1);
        return started;
    }();
    return xvfb;
}

}  // namespace

const std::string* ownXvfbDisplay(std::string& failure) {
    const OwnXvfb& xvfb = ownXvfb();
    if (xvfb.display.empty()) {
        failure = xvfb.failure;
        return nullptr;
    }
    return &xvfb.display;
}

std::unique_ptr<SpawnedServer> startXvfb(std::string& failure) {
    return spawnXvfb(false, failure);
}

QApplication* qtApplicationOnXvfb(std::string& failure) {
    // The display comes first because Qt reads its platform and display from the environment when
    // the application is constructed.
    return ownXvfbDisplay(failure) != nullptr ? &qtApplication() : nullptr;
}

}  // namespace nimbrel::testing_support
