/*
 * Passes each download straight to BoundedArtworkDownload, adding only the loader's settings and
 * the network_ its downloads share; it checks nothing itself.
 */
#include "app/services/ArtworkNetworkLoader.h"

namespace nimbrel {

ArtworkNetworkLoader::ArtworkNetworkLoader(ArtworkDownloadSettings settings) : settings_(std::move(settings)) {}

void ArtworkNetworkLoader::download(const QUrl& url, const std::stop_token& token,
                                    BoundedArtworkDownload::Completion completion) {
    BoundedArtworkDownload::start(network_, url, settings_, token, std::move(completion));
}

}  // namespace nimbrel
