#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/updates/ReleaseManifest.h"
#include "core/updates/ReleaseVersion.h"

// Arbitrary bytes as a release manifest: reading either refuses them or yields a manifest whose
// versions read as version texts; a release made from it keeps its notes within their bound and never
// starts them with a space.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nimbrel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto manifest = readReleaseManifest(bytes);
    if (!manifest) return 0;
    if (!versionParts(manifest->version) || (manifest->build && !versionParts(*manifest->build))) __builtin_trap();
    const auto release = newerRelease(*manifest, "0", "0", [](const auto& url) { return url.value_or(""); });
    if (release && release->releaseNotes) {
        const std::string& notes = *release->releaseNotes;
        if (notes.empty() || notes.size() > maximumReleaseNotesLength * 4 || notes.front() == ' ') __builtin_trap();
    }
    return 0;
}
