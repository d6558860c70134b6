// A test that fails in the process of its own that `ranInItsOwnProcess` starts for it, saying so: run repeated
// by the tests of that process (tests/environment/OwnProcessTests.cpp).
#include <gtest/gtest.h>

#include "tests/support/OwnProcess.h"

TEST(OwnProcessProbe, FailsInItsOwnProcess) {
    if (nimbrel::testing_support::ranInItsOwnProcess({})) return;
    ADD_FAILURE() << "failed in its own process";
}
