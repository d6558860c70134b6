#include "platform/LoadedLibrary.h"

#include <dlfcn.h>

namespace nimbrel {

std::optional<LoadedLibrary> LoadedLibrary::open(std::initializer_list<const char*> sonames, std::string& error) {
    error.clear();
    for (const char* soname : sonames) {
        // RTLD_NODELETE: a later dlclose by anyone (there is none here) could not unload it either.
        if (void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
            return LoadedLibrary(handle, soname);
        }
        if (const char* why = dlerror()) {
            if (!error.empty()) error += "; ";
            error += why;
        }
    }
    if (error.empty()) error = "no library was named";
    return std::nullopt;
}

void* LoadedLibrary::address(const char* symbol) const {
    return dlsym(handle_, symbol);
}

}  // namespace nimbrel
