#pragma once

#include <QApplication>

namespace nimbrel::testing {

// Widget tests need one application object for the whole test program. It is destroyed when the
// tests end (QtApplication.cpp), before the library state it depends on is torn down at exit.
inline void ensureApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "design_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

}  // namespace nimbrel::testing
