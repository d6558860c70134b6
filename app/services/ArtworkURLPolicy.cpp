/*
 * Decides by scheme and host alone whether an address may be fetched; port, path and query play no
 * part.
 */
#include "app/services/ArtworkURLPolicy.h"

namespace nimbrel {

const QStringList& ArtworkURLPolicy::allowedHostSuffixes() {
    static const QStringList hosts{"i.scdn.co", "mosaic.scdn.co"};
    return hosts;
}

ArtworkURLPolicy::ArtworkURLPolicy(QStringList hostSuffixes) : hostSuffixes_(std::move(hostSuffixes)) {}

bool ArtworkURLPolicy::permits(const QUrl& url) const {
    if (!url.isValid() || url.scheme().toLower() != "https") {
        return false;
    }
    const QString host = url.host().toLower();
    if (host.isEmpty()) {
        return false;
    }
    for (const QString& suffix : hostSuffixes_) {
        // The added dot makes a suffix match only at a label boundary. Suffixes must be lowercase,
        // since only the host is lowered.
        if (host == suffix || host.endsWith("." + suffix)) {
            return true;
        }
    }
    return false;
}

}  // namespace nimbrel
