/*
 * Defines the named source identifiers, their JSON form and their identity. Equality and hashing
 * both go through canonical text, so they must change together, while JSON carries the raw
 * spelling.
 */
#include "core/events/SourceID.h"

#include <nlohmann/json.hpp>

#include "core/text/CanonicalText.h"

namespace nimbrel {

// Like the constants below, a function-local static: it is built on first use, so static
// initialisers in other files can call it in any order.
const SourceID& SourceID::volume() {
    static const SourceID id("volume");
    return id;
}
const SourceID& SourceID::power() {
    static const SourceID id("power");
    return id;
}
const SourceID& SourceID::connectivity() {
    static const SourceID id("connectivity");
    return id;
}
const SourceID& SourceID::timer() {
    static const SourceID id("timer");
    return id;
}
const SourceID& SourceID::media() {
    static const SourceID id("media");
    return id;
}
const SourceID& SourceID::calendar() {
    static const SourceID id("calendar");
    return id;
}
const SourceID& SourceID::bluetoothAudio() {
    static const SourceID id("bluetoothAudio");
    return id;
}
const SourceID& SourceID::tasks() {
    static const SourceID id("tasks");
    return id;
}
const SourceID& SourceID::focus() {
    static const SourceID id("focus");
    return id;
}
const SourceID& SourceID::app() {
    static const SourceID id("app");
    return id;
}

bool SourceID::operator==(const SourceID& other) const {
    return canonicallyEqual(rawValue, other.rawValue);
}

}  // namespace nimbrel

void nlohmann::adl_serializer<nimbrel::SourceID>::to_json(nlohmann::json& json, const nimbrel::SourceID& source) {
    json = source.rawValue;
}

// Returned by value because SourceID has no default constructor to fill in. Any string is
// accepted, even an empty or unfamiliar one.
nimbrel::SourceID nlohmann::adl_serializer<nimbrel::SourceID>::from_json(const nlohmann::json& json) {
    if (!json.is_string()) {
        throw nlohmann::json::type_error::create(302, "SourceID is a string", &json);
    }
    return nimbrel::SourceID(json.get<std::string>());
}

// Equal identifiers must hash alike, or unordered containers would miss canonically equivalent
// keys.
std::size_t std::hash<nimbrel::SourceID>::operator()(const nimbrel::SourceID& source) const noexcept {
    return nimbrel::canonicalHash(source.rawValue);
}
