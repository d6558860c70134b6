#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/updates/ReleaseManifestClient.h"

namespace nimbrel {

// The release service over HTTPS (QtNetwork) in a real run; the simulated system's in a simulated one.
template <>
struct ClientChooser<ReleaseManifestClient> {
    static constexpr std::string_view facility = "release service";
    static ClientChoice<ReleaseManifestClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
