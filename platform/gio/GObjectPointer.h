#pragma once

#include <memory>

#include "platform/gio/GioLibraries.h"

namespace nimbrel {

// Gives up a reference through the opened object system, which made the object.
struct GObjectRelease {
    void operator()(gpointer object) const { gio().g_object_unref(object); }
};

// One reference to a GObject, given up when the pointer goes.
template <typename Object>
using GObjectPointer = std::unique_ptr<Object, GObjectRelease>;

// Takes a new reference to `object` (null stays null). GLib makes g_object_ref a macro too, hence the
// parentheses round the function called.
template <typename Object>
GObjectPointer<Object> retained(Object* object) {
    return GObjectPointer<Object>(object ? static_cast<Object*>((gio().g_object_ref)(object)) : nullptr);
}

}  // namespace nimbrel
