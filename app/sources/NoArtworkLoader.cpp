/*
 * Answers each artwork request with no image and fetches nothing.
 */
#include "app/sources/NoArtworkLoader.h"

namespace nimbrel {

MediaCall<std::optional<QImage>> NoArtworkLoader::artwork(std::string, std::optional<std::string>, DataFetcher) {
    co_return std::nullopt;
}

}  // namespace nimbrel
