#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace nimbrel {

// Names the content source that built an event. Any text is a valid identifier; the system's own
// sources use the named constants, each spelled as its name.
struct SourceID {
    std::string rawValue;

    explicit SourceID(std::string text) : rawValue(std::move(text)) {}

    // The text form: the raw text.
    const std::string& description() const { return rawValue; }

    static const SourceID& volume();
    static const SourceID& power();
    static const SourceID& connectivity();
    static const SourceID& timer();
    static const SourceID& media();
    static const SourceID& calendar();
    static const SourceID& bluetoothAudio();
    static const SourceID& tasks();
    static const SourceID& focus();
    static const SourceID& app();

    // Canonically equivalent texts are the same identifier.
    bool operator==(const SourceID& other) const;
};

}  // namespace nimbrel

// JSON form: a string holding the raw text.
template <>
struct nlohmann::adl_serializer<nimbrel::SourceID> {
    static void to_json(nlohmann::json& json, const nimbrel::SourceID& source);
    static nimbrel::SourceID from_json(const nlohmann::json& json);
};

template <>
struct std::hash<nimbrel::SourceID> {
    std::size_t operator()(const nimbrel::SourceID& source) const noexcept;
};
