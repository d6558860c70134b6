/*
 * Makes the generator with its default cache folder, without asking the client set, as there is a
 * single choice.
 */
#include "platform/shelf/ShelfThumbnailGeneratorChooser.h"

#include <memory>

#include "platform/shelf/FreedesktopThumbnailGenerator.h"

namespace nimbrel {

ClientChoice<ShelfThumbnailGenerator> ClientChooser<ShelfThumbnailGenerator>::choose(ClientSet&) {
    return {std::make_shared<FreedesktopThumbnailGenerator>(), "freedesktop"};
}

}  // namespace nimbrel
