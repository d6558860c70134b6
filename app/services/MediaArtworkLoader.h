#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QImage>

#include "app/services/MediaCall.h"

namespace nimbrel {

// Where the media source gets a track's cover art: from a cache by track key, else downloaded from
// the address the player named, else decoded from the bytes the player gives through the fetcher.
// Yields none when no picture could be had this time, also when the awaiting task is cancelled (then
// nothing is kept either). The program's loader is the ArtworkStore. Main thread only.
class MediaArtworkLoader {
public:
    using DataFetcher = std::function<MediaCall<std::optional<std::string>>()>;

    virtual ~MediaArtworkLoader() = default;

    virtual MediaCall<std::optional<QImage>> artwork(std::string trackKey, std::optional<std::string> url,
                                                     DataFetcher dataFetcher) = 0;
    // Forgets every kept picture (the players changed, the source stopped).
    virtual void removeAllCachedImages() = 0;

protected:
    MediaArtworkLoader() = default;
    MediaArtworkLoader(const MediaArtworkLoader&) = default;
    MediaArtworkLoader& operator=(const MediaArtworkLoader&) = default;
};

}  // namespace nimbrel
