#pragma once

#include <ostream>

#include "core/settings/PrettyJSONWriter.h"
#include "core/settings/SettingsMigrator.h"

namespace nimbrel {

// Test failures show a document as its stored JSON.
inline void PrintTo(const SettingsSchema& document, std::ostream* out) {
    try {
        *out << SettingsMigrator::encode(document);
    } catch (const JSONWriteError&) {
        *out << "<a document holding a real number that is not finite>";
    }
}

}  // namespace nimbrel
