#pragma once

#include <QApplication>

namespace nimbrel::testing {

// Widget tests need one application object for the whole test program.
inline void ensureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "design_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

}  // namespace nimbrel::testing
