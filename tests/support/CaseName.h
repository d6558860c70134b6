#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace nimbrel::testing_support {

// A row of a case table that carries its own name.
template <typename Case>
concept NamedCase = requires(const Case& row) {
    { row.name } -> std::convertible_to<std::string_view>;
};

// Names each instance of a parameterised test after its row's `name`.
struct CaseName {
    template <NamedCase Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
        return std::string(row.param.name);
    }
};

// Prints a row as its name, so that test lists and failures show the case, the same on every run,
// instead of the row's raw bytes. GoogleTest finds it by argument-dependent lookup: a test file brings
// it into the namespace of its case tables with `using testing_support::PrintTo;`.
template <NamedCase Case>
void PrintTo(const Case& row, std::ostream* stream) {
    *stream << std::string_view(row.name);
}

}  // namespace nimbrel::testing_support
