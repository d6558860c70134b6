#include "tests/support/QtApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QCoreApplication>

#include "platform/cues/MultimediaModule.h"
#include "platform/network/NetworkModule.h"
#include "platform/x11/X11ScreenColormaps.h"
#include "tests/support/XvfbServer.h"

namespace nimbrel::testing_support {
namespace {

class ApplicationTeardown : public ::testing::Environment {
public:
    void TearDown() override { delete QApplication::instance(); }
};

// Registered with the definitions below, so that every program that makes the application also ends it.
[[maybe_unused]] ::testing::Environment* const teardown = ::testing::AddGlobalTestEnvironment(new ApplicationTeardown);

}  // namespace

QApplication& qtApplication() {
    if (QApplication::instance() == nullptr) {
        static char name[] = "tests";
        static char displayOption[] = "-display";
        // On the display handed to a test's own process, whatever DISPLAY names (XvfbServer.h).
        static char* handed = std::getenv(handedDisplayVariable);
        static char* argv[] = {name, handed ? displayOption : nullptr, handed, nullptr};
        static int argc = handed ? 3 : 1;
        new QApplication(argc, argv);
        // As the program does.
        X11ScreenColormaps::install();
        // The program finds them in its own folder.
        MultimediaModule::preferPath(NIMBREL_MULTIMEDIA_MODULE);
        NetworkModule::preferPath(NIMBREL_NETWORK_MODULE);
    }
    return *qApp;
}

bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs) {
    qtApplication();
    return waitUntil(
        condition,
        [] {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
            return true;
        },
        timeoutMs);
}

}  // namespace nimbrel::testing_support
