#pragma once

#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace nimbrel::testing_support {

// Sets variables of a test process's environment as the process starts, before its main and so before its first
// thread: a constant at namespace scope (`inline const StartEnvironment name{{"NAME", "value"}};` in a header that
// the test files of the executable include). No thread may change the environment once a second one runs.
struct StartEnvironment {
    StartEnvironment(std::initializer_list<std::pair<const char*, const char*>> variables) {
        for (const auto& [name, value] : variables)
            setenv(name, value, 1);
    }
};

}  // namespace nimbrel::testing_support
