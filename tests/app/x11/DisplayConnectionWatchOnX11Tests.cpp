// The watch of Qt's connection to the X server, on the tests' own X server. The real break, which ends the
// process, is the program's own test (HeadlessProgramTest.EndsInOrderWhenItsXServerGoesAway).
#include "app/shell/DisplayConnectionWatch.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include "tests/app/x11/X11TestDesktop.h"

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

}  // namespace
}  // namespace nimbrel
