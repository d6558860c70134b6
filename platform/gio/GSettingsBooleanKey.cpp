/*
 * Looks a key up in the installed schemas before making a settings object for it, then follows its
 * changes by signal. open() does the checks that can fail and returns null when one does; the
 * constructor connects and reads the value once. GLib is given a raw `this`, so the destructor
 * disconnects it before the object goes.
 */
#include "platform/gio/GSettingsBooleanKey.h"

#include <string>
#include <utility>

namespace nimbrel {

std::unique_ptr<GSettingsBooleanKey> GSettingsBooleanKey::open(const char* schema, const char* key,
                                                               std::function<void()> changed) {
    const GioFunctions* const functions = GioLibraries::installed().functions();
    if (!functions) {
        return nullptr;
    }
    GSettingsSchemaSource* const source = functions->g_settings_schema_source_get_default();
    if (!source) {
        return nullptr;
    }
    GSettingsSchema* const found = functions->g_settings_schema_source_lookup(source, schema, TRUE);
    if (!found) {
        return nullptr;
    }
    const bool hasKey = functions->g_settings_schema_has_key(found, key) != FALSE;
    GObjectPointer<GSettings> settings(hasKey ? functions->g_settings_new_full(found, nullptr, nullptr) : nullptr);
    // The settings object keeps its own reference to the schema, so this one is given up whether
    // or not the key was found.
    functions->g_settings_schema_unref(found);
    if (!settings) {
        return nullptr;
    }
    return std::unique_ptr<GSettingsBooleanKey>(new GSettingsBooleanKey(std::move(settings), key, std::move(changed)));
}

// Only the pointer `key` is kept, so its text must outlive the object, as a string literal does.
GSettingsBooleanKey::GSettingsBooleanKey(GObjectPointer<GSettings> settings, const char* key,
                                         std::function<void()> changed)
    : settings_(std::move(settings)), key_(key), changed_(std::move(changed)) {
    // The detail after "::" limits the signal to one key: "enable-animations" gives
    // "changed::enable-animations".
    const std::string signal = std::string("changed::") + key_;
    gio().connect(settings_.get(), signal.c_str(), G_CALLBACK(&GSettingsBooleanKey::changedThunk), this);
    // GSettings emits "changed" for a key only once it has been read.
    value();
}

GSettingsBooleanKey::~GSettingsBooleanKey() {
    gio().disconnectAll(settings_.get(), this);
}

bool GSettingsBooleanKey::value() const {
    return gio().g_settings_get_boolean(settings_.get(), key_) != FALSE;
}

// The object comes last because connect() was called without the swapped flag.
void GSettingsBooleanKey::changedThunk(GSettings*, gchar*, gpointer self) {
    static_cast<GSettingsBooleanKey*>(self)->changed_();
}

}  // namespace nimbrel
