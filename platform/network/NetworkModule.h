#pragma once

#include <string>

#include "platform/network/NetworkDownloads.h"

namespace nimbrel {

// The network module, opened while the program runs, at its first download. Main thread only.
class NetworkModule {
public:
    // The module's file, as the build and the installation name it.
    static constexpr const char* fileName = "nimbrel-network.so";

    // The module's downloads, from the first file that is there (ModuleFactory::find): the one `preferPath`
    // named, the one in the program's folder (where the build puts it), the installed one. Opened at the
    // first call and kept; null when none is there or the one there is refused, which is logged once with
    // the file and its fault.
    static NetworkDownloads* downloads();
    // A module file that `downloads` tries first, for a host whose folder does not hold one (the tests).
    static void preferPath(std::string path);
};

}  // namespace nimbrel
