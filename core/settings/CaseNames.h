#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace nimbrel {

// The stored texts of an enumeration whose cases run 0, 1, 2, ... in declaration order. Specialise it
// with `static constexpr std::array<std::string_view, N> names`, one text per case in that order.
template <typename Enumeration>
struct CaseNames;

template <typename Enumeration>
concept NamedCases = requires {
    CaseNames<Enumeration>::names;
};

template <NamedCases Enumeration>
constexpr std::string_view caseName(Enumeration value) {
    return CaseNames<Enumeration>::names[static_cast<std::size_t>(value)];
}

// The case whose stored text is exactly `text` (letter case included), or nothing.
template <NamedCases Enumeration>
constexpr std::optional<Enumeration> caseNamed(std::string_view text) {
    const auto& names = CaseNames<Enumeration>::names;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (names[index] == text) {
            return static_cast<Enumeration>(index);
        }
    }
    return std::nullopt;
}

// Every case, in declaration order.
template <NamedCases Enumeration>
constexpr auto allCases() {
    std::array<Enumeration, CaseNames<Enumeration>::names.size()> cases{};
    for (std::size_t index = 0; index < cases.size(); ++index) {
        cases[index] = static_cast<Enumeration>(index);
    }
    return cases;
}

}  // namespace nimbrel
