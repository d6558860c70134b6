/*
 * Opens a set of libraries, all or none, and words the failure for symbols not found in them. The
 * libraries keep the order of their names, which is also the order of the symbol search.
 */
#include "platform/LibraryFunctionResolver.h"

#include <utility>

namespace nimbrel {

LibraryFunctionResolver::LibraryFunctionResolver(std::vector<LoadedLibrary> libraries)
    : libraries_(std::move(libraries)) {}

std::optional<LibraryFunctionResolver> LibraryFunctionResolver::openEach(const std::vector<const char*>& sonames,
                                                                         std::string& error) {
    std::vector<LoadedLibrary> libraries;
    for (const char* soname : sonames) {
        // One name per call makes each library required; given the whole list, open would settle
        // for the first that loads.
        std::optional<LoadedLibrary> library = LoadedLibrary::open({soname}, error);
        if (!library) return std::nullopt;
        libraries.push_back(std::move(*library));
    }
    return LibraryFunctionResolver(std::move(libraries));
}

std::string LibraryFunctionResolver::failure() const {
    if (missing_.empty()) return {};
    std::string names;
    for (const LoadedLibrary& library : libraries_) {
        names += (names.empty() ? "" : ", ") + library.soname();
    }
    if (names.empty()) names = "no library";
    // With liba and libb opened and f in neither, this gives "liba, libb lack f".
    return names + (libraries_.size() > 1 ? " lack " : " lacks ") + missing_;
}

}  // namespace nimbrel
