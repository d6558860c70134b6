#pragma once

#include <functional>
#include <memory>

#include <gio/gio.h>

#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// One boolean key of a settings schema the desktop installed ("org.gnome.desktop.interface",
// "enable-animations"), read through GIO's settings and followed: `changed` runs on the thread that
// opened the key, from GLib's main context, after every change of its value. Create, read and destroy it
// on the main thread.
class GSettingsBooleanKey {
public:
    // Absent when GIO cannot be opened, or the schema is not installed or has no such key (GIO ends the
    // program when asked for a schema it does not have, so both are looked up first).
    static std::unique_ptr<GSettingsBooleanKey> open(const char* schema, const char* key,
                                                     std::function<void()> changed);
    ~GSettingsBooleanKey();
    GSettingsBooleanKey(const GSettingsBooleanKey&) = delete;
    GSettingsBooleanKey& operator=(const GSettingsBooleanKey&) = delete;

    bool value() const;

private:
    GSettingsBooleanKey(GObjectPointer<GSettings> settings, const char* key, std::function<void()> changed);

    static void changedThunk(GSettings*, gchar*, gpointer self);

    GObjectPointer<GSettings> settings_;
    const char* key_;
    std::function<void()> changed_;
};

}  // namespace nimbrel
