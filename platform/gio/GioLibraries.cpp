/*
 * Opens GIO and the object system at first need and keeps the outcome, good or bad, for as long as
 * the GioLibraries object lives. functions() and failure() both go through the same single
 * opening, and gio() builds on them for callers that cannot go on without the libraries.
 */
#include "platform/gio/GioLibraries.h"

#include <cstdio>
#include <cstdlib>

#include "platform/AppLogger.h"
#include "platform/LibraryFunctionResolver.h"

namespace nimbrel {

GioLibraries::GioLibraries(std::initializer_list<const char*> sonames) : sonames_(sonames) {}

const GioLibraries& GioLibraries::installed() {
    static const GioLibraries libraries{NIMBREL_GIO_LIBRARIES};
    return libraries;
}

void GioLibraries::open() const {
    functions_ = LibraryFunctionResolver::table<GioFunctions>(sonames_, failure_);
    if (!functions_) {
        AppLogger::services().error(
            QStringLiteral("GIO could not be opened (%1): no application entry is read or launched, "
                           "and the calendar store is not used")
                .arg(QString::fromStdString(failure_)));
    }
}

const GioFunctions* GioLibraries::functions() const {
    // Threads that arrive during the opening wait here, so functions_ is read only once it is
    // settled. A failed opening also counts as done and is not tried again.
    std::call_once(opened_, [this] { open(); });
    return functions_ ? &*functions_ : nullptr;
}

const std::string& GioLibraries::failure() const {
    // Called for its effect: the opening must have been tried before failure_ can tell anything.
    functions();
    return failure_;
}

const GioFunctions& gio() {
    const GioFunctions* const functions = GioLibraries::installed().functions();
    if (!functions) {
        std::fprintf(stderr, "GIO was used unopened: %s\n", GioLibraries::installed().failure().c_str());
        std::abort();
    }
    return *functions;
}

}  // namespace nimbrel
