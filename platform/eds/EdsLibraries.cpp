/*
 * Opens the store's libraries once for the whole program and hands out their function table, or
 * keeps the reason there is none.
 */
#include "platform/eds/EdsLibraries.h"

#include <cstdio>
#include <cstdlib>

#include "platform/LibraryFunctionResolver.h"

namespace nimbrel {

EdsLibraries::EdsLibraries(std::initializer_list<const char*> sonames, const GioLibraries& gio) {
    // The store's code calls GIO too, and its libraries cannot work without it.
    if (gio.functions() == nullptr) {
        failure_ = gio.failure();
        return;
    }
    functions_ = LibraryFunctionResolver::table<EdsFunctions>(sonames, failure_);
}

const EdsLibraries& EdsLibraries::installed() {
    // Initialised once even when threads race to it; a failed opening is kept too, and not tried
    // again.
    static const EdsLibraries libraries{NIMBREL_EDS_LIBRARIES};
    return libraries;
}

const EdsFunctions& eds() {
    const EdsFunctions* const functions = EdsLibraries::installed().functions();
    if (!functions) {
        std::fprintf(stderr, "the calendar store's libraries were used unopened: %s\n",
                     EdsLibraries::installed().failure().c_str());
        // A reference cannot say that there is no table, so `functions()` must be checked
        // beforehand.
        std::abort();
    }
    return *functions;
}

}  // namespace nimbrel
