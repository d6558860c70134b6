#pragma once

namespace nimbrel {

// One member of a settings record: its JSON key and the field that holds it. A record lists its
// members in declaration order from `static constexpr auto members()`, which returns a std::tuple of
// these; the coding of settings records (SettingsRecordCoding.h) reads and writes by that list.
template <typename Record, typename Field>
struct SettingsMember {
    const char* key;
    Field Record::*field;
};

// Spelled out for compilers without deduction for aggregates.
template <typename Record, typename Field>
SettingsMember(const char*, Field Record::*) -> SettingsMember<Record, Field>;

}  // namespace nimbrel
