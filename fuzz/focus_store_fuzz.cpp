// Feeds arbitrary bytes to the readers of the Focus store documents. The input is the assertions
// document, then optionally a NUL byte and the configurations document.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/events/FocusStateParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string_view assertions = input.substr(0, split);
    const std::optional<std::string_view> configurations =
        split == std::string_view::npos ? std::nullopt : std::optional(input.substr(split + 1));

    namespace parser = nimbrel::FocusStateParser;
    parser::resolve(assertions, configurations);
    // The configurations are read only for custom modes; read them whatever the assertions say.
    if (configurations) {
        parser::customConfiguration("M", *configurations);
    }
    parser::kind(assertions);
    return 0;
}
