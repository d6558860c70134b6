#pragma once

#include <memory>

#include <glib-object.h>

namespace nimbrel {

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// One reference to a GObject, given up when the pointer goes.
template <typename Object>
using GObjectPointer = std::unique_ptr<Object, GObjectRelease>;

// Takes a new reference to `object` (null stays null).
template <typename Object>
GObjectPointer<Object> retained(Object* object) {
    return GObjectPointer<Object>(object ? static_cast<Object*>(g_object_ref(object)) : nullptr);
}

}  // namespace nimbrel
