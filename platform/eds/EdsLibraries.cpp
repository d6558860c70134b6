#include "platform/eds/EdsLibraries.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/LoadedLibrary.h"

namespace nimbrel {

EdsLibraries::EdsLibraries(std::initializer_list<const char*> sonames) {
    std::vector<LoadedLibrary> libraries;
    std::string names;
    for (const char* soname : sonames) {
        std::optional<LoadedLibrary> library = LoadedLibrary::open({soname}, failure_);
        if (!library) return;
        names += (names.empty() ? "" : ", ") + library->soname();
        libraries.push_back(std::move(*library));
    }
    const auto resolve = [&]<typename Function>(Function*& function, const char* name) {
        for (const LoadedLibrary& library : libraries) {
            if ((function = library.resolve<Function>(name))) return true;
        }
        failure_ = std::string("no function ") + name + " in " + (names.empty() ? "no library" : names);
        return false;
    };
    EdsFunctions table;
#define NIMBREL_EDS_RESOLVE(name) \
    if (!resolve(table.name, #name)) return;
    NIMBREL_EDS_FUNCTIONS(NIMBREL_EDS_RESOLVE)
#undef NIMBREL_EDS_RESOLVE
    functions_ = table;
}

const EdsLibraries& EdsLibraries::installed() {
    static const EdsLibraries libraries{NIMBREL_EDS_LIBRARIES};
    return libraries;
}

const EdsFunctions& eds() {
    const EdsFunctions* const functions = EdsLibraries::installed().functions();
    if (!functions) {
        std::fprintf(stderr, "the calendar store's libraries were used unopened: %s\n",
                     EdsLibraries::installed().failure().c_str());
        std::abort();
    }
    return *functions;
}

}  // namespace nimbrel
