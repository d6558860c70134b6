#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/settings/SettingsLoadError.h"
#include "core/settings/SettingsMigrator.h"

// Arbitrary bytes as a stored settings document: loading either fails as unreadable or yields a
// normal document that encodes and reads back equal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using nimbrel::SettingsMigrator;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto document = SettingsMigrator::load(bytes);
        if (SettingsMigrator::normalize(document) != document) {
            __builtin_trap();
        }
        if (SettingsMigrator::load(SettingsMigrator::encode(document)) != document) {
            __builtin_trap();
        }
    } catch (const nimbrel::SettingsLoadError&) {
    }
    return 0;
}
