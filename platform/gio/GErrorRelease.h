#pragma once

#include <glib.h>

namespace nimbrel {

// Frees a GError through GLib, which the program links: the deleter of a smart pointer that holds one.
struct GErrorRelease {
    void operator()(GError* error) const { g_error_free(error); }
};

}  // namespace nimbrel
