#pragma once

#include <optional>
#include <string>

#include "app/sources/MediaArtworkLoader.h"

namespace nimbrel {

// The program's artwork loader until the artwork pipeline (download, decoding and its cache) is built:
// it has no picture for any track, so every request ends with the hub's artwork unavailable after the
// player's retries, and the views show their placeholder. It never reports a picture it does not have.
class NoArtworkLoader final : public MediaArtworkLoader {
public:
    MediaCall<std::optional<QImage>> artwork(std::string trackKey, std::optional<std::string> url,
                                             DataFetcher dataFetcher) override;
    void removeAllCachedImages() override {}
};

}  // namespace nimbrel
