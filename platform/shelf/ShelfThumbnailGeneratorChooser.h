#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/shelf/ShelfThumbnailGenerator.h"

namespace nimbrel {

// Shelf thumbnails always come from the freedesktop thumbnail cache or the file itself.
template <>
struct ClientChooser<ShelfThumbnailGenerator> {
    static constexpr std::string_view facility = "thumbnails";
    static ClientChoice<ShelfThumbnailGenerator> choose(ClientSet& clients);
};

}  // namespace nimbrel
