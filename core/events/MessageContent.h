#pragma once

#include <optional>
#include <string>

namespace nimbrel {

// A message of the application itself.
struct MessageContent {
    std::string title{};
    std::optional<std::string> detail{};
    // A system symbol name.
    std::optional<std::string> symbolName{};

    bool operator==(const MessageContent& other) const;
};

}  // namespace nimbrel
