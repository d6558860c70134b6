#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/settings/CaseNames.h"
#include "core/settings/SettingsMember.h"

// The JSON form of settings values and the tolerant reading of settings records: every member that is
// missing, null or does not decode as its field's type takes its default, and unknown members are
// ignored. A record lists its members with `members()` (SettingsMember.h) and may declare:
// - `static constexpr bool allMembersRequired = true`: a member that does not decode fails the record;
// - `static void completeDecoding(Record&, const nlohmann::json& object)`: a rule applied after its
//   members have been read.
namespace nimbrel {

template <typename T>
concept SettingsRecord = requires {
    T::members();
};

template <typename T>
inline constexpr bool isOptional = false;
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;

template <SettingsRecord Record>
std::optional<Record> decodeSettingsRecord(const nlohmann::json& value);
template <SettingsRecord Record>
nlohmann::json encodeSettingsRecord(const Record& record);

namespace settings_coding {

// A JSON number without fraction in [lowest, highest]; a real number counts when it is whole.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value, std::int64_t lowest, std::int64_t highest);
// A JSON array of strings only; repeated strings collapse.
std::optional<std::set<std::string>> textSet(const nlohmann::json& value);

}  // namespace settings_coding

// A settings value of type T from its JSON form, or nothing when the value does not decode as T.
template <typename T>
std::optional<T> decodeSettingsValue(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, double>) {
        return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return settings_coding::wholeNumber(value, INT64_MIN, INT64_MAX);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        const auto number = settings_coding::wholeNumber(value, 0, UINT32_MAX);
        return number ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*number)) : std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
    } else if constexpr (std::is_same_v<T, std::set<std::string>>) {
        return settings_coding::textSet(value);
    } else if constexpr (NamedCases<T>) {
        return value.is_string() ? caseNamed<T>(value.get_ref<const std::string&>()) : std::nullopt;
    } else if constexpr (SettingsRecord<T>) {
        return decodeSettingsRecord<T>(value);
    } else {
        // A value with a JSON form of its own, whose reader throws on failure.
        try {
            return value.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
}

template <typename T>
nlohmann::json encodeSettingsValue(const T& value) {
    if constexpr (NamedCases<T>) {
        return std::string(caseName(value));
    } else if constexpr (SettingsRecord<T>) {
        return encodeSettingsRecord(value);
    } else {
        return nlohmann::json(value);
    }
}

// The decode-with-default step: the member `key` of `object` when it is present, not null and decodes
// as T; nothing otherwise.
template <typename T>
std::optional<T> decodeSettingsMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    return decodeSettingsValue<T>(*found);
}

namespace settings_coding {

template <typename Record, typename Field>
void decodeInto(Record& record, const nlohmann::json& object, const SettingsMember<Record, Field>& member,
                bool& complete) {
    if constexpr (isOptional<Field>) {
        record.*member.field = decodeSettingsMember<typename Field::value_type>(object, member.key);
    } else if (auto decoded = decodeSettingsMember<Field>(object, member.key)) {
        record.*member.field = std::move(*decoded);
    } else {
        complete = false;
    }
}

template <typename Record, typename Field>
void encodeInto(nlohmann::json& object, const Record& record, const SettingsMember<Record, Field>& member) {
    const Field& field = record.*member.field;
    if constexpr (isOptional<Field>) {
        if (field) {
            object[member.key] = encodeSettingsValue(*field);
        }
    } else {
        object[member.key] = encodeSettingsValue(field);
    }
}

}  // namespace settings_coding

// A record from a JSON object, member by member; nothing when the value is not an object (or, for a
// record whose members are all required, when one of them does not decode).
template <SettingsRecord Record>
std::optional<Record> decodeSettingsRecord(const nlohmann::json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    Record record{};
    bool complete = true;
    std::apply([&](const auto&... member) { (settings_coding::decodeInto(record, value, member, complete), ...); },
               Record::members());
    if constexpr (requires { Record::allMembersRequired; }) {
        if (Record::allMembersRequired && !complete) {
            return std::nullopt;
        }
    }
    if constexpr (requires { Record::completeDecoding(record, value); }) {
        Record::completeDecoding(record, value);
    }
    return record;
}

// A JSON object with one member per field; absent optional fields are left out.
template <SettingsRecord Record>
nlohmann::json encodeSettingsRecord(const Record& record) {
    nlohmann::json object = nlohmann::json::object();
    std::apply([&](const auto&... member) { (settings_coding::encodeInto(object, record, member), ...); },
               Record::members());
    return object;
}

}  // namespace nimbrel
