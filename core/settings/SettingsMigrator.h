#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings/SettingsSchema.h"

namespace nimbrel {

// The one door between stored settings bytes and a document the program can trust, and back.
struct SettingsMigrator {
    SettingsMigrator() = delete;

    // The document in `bytes`, brought forward from older versions and normalised (version 13). Throws
    // SettingsLoadError when the bytes are not JSON text (hostile nesting included) or their top-level
    // value is not an object.
    static SettingsSchema load(std::string_view bytes);

    // What load gives, with the version the bytes were stored with (the current one when they name
    // none), so that a caller can tell a newer version's file.
    struct Loaded {
        SettingsSchema document;
        std::int64_t storedVersion;
    };
    static Loaded loadWithStoredVersion(std::string_view bytes);

    // Every ranged value brought into range and the hidden-application identifiers normalised; the
    // version set to the current one. Never fails, and leaves no real number that JSON cannot hold.
    static SettingsSchema normalize(SettingsSchema document);

    // The edited copy `next` with its lock-screen glass style and frost made consistent: a changed
    // frost picks the nearest style, otherwise a changed style takes its preset frost. Follow it with
    // normalize.
    static SettingsSchema reconcile(const SettingsSchema& previous, SettingsSchema next);

    // The stored bytes: UTF-8 JSON, pretty-printed with every object's keys sorted. Throws
    // JSONWriteError when a real number is not finite (normalised documents hold none).
    static std::string encode(const SettingsSchema& document);
};

}  // namespace nimbrel
