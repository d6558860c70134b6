// The watch of Qt's connection to the X server, on the tests' own X server. The real break, which ends the
// process, is the program's own test (HeadlessProgramTest.EndsInOrderWhenItsXServerGoesAway).
#include "app/shell/DisplayConnectionWatch.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QThread>
#include <QtGlobal>

#include <xcb/xcb.h>

#include "platform/x11/QtX11Connection.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/support/ConditionWait.h"

namespace nimbrel {
namespace {

// A warning in the words Qt's X11 platform uses for a broken connection, while the connection is sound, ends
// nothing: the loss is told by the connection's state.
TEST(DisplayConnectionWatch, TellsTheLossByTheConnectionNotByTheWordsOfAWarning) {
    const X11TestDesktop desktop;
    bool lost = false;
    const DisplayConnectionWatch watch([&] { lost = true; });
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    qWarning("The X11 connection broke: I/O error (code 1)");
    EXPECT_FALSE(lost);
}

// Once the connection has broken, a warning of one of Qt's own categories, which Qt's X11 platform logs while
// it goes on (as it paints), ends nothing; its warning of the default category, its report of the break, does.
// In a process of its own, which its Qt leaves without an X server: it ends there at once, as the program
// ends after the break, with nothing torn down.
TEST(DisplayConnectionWatchDeathTest, EndsOnlyOnTheDefaultCategorysWarningOnceTheConnectionBroke) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const X11TestDesktop desktop;
            bool lost = false;
            const DisplayConnectionWatch watch([&] { lost = true; });
            // The server closes Qt's connection, as when it ends, when another client kills a resource of it.
            xcb_connection_t* const qt = qtX11Connection()->connection;
            const xcb_window_t resource = xcb_generate_id(qt);
            xcb_create_window(qt, XCB_COPY_FROM_PARENT, resource, desktop.root(), 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_flush(qt);
            desktop.sync();
            xcb_kill_client(desktop.connection(), resource);
            desktop.sync();
            // Qt's reader thread finds the end; the main thread handles none of Qt's events meanwhile.
            if (!testing_support::waitUntil([] { return qtX11ConnectionBroken(); })) std::_Exit(2);
            const QLoggingCategory platformCategory("qt.qpa.xcb");
            qCWarning(platformCategory) << "a shared-memory segment could not be made";
            if (lost) std::_Exit(3);
            qWarning("The X11 connection broke (error 1). Did the X11 server die?");
            std::fflush(stderr);
            std::_Exit(lost ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace nimbrel
