/*
 * Resolves first, then tests and measures the resolved path, so the facts belong to the path the
 * entry keeps.
 */
#include "platform/shelf/ShelfFileSystem.h"

namespace nimbrel {

std::optional<ShelfFileSystem::Entry> LocalShelfFileSystem::entry(const std::filesystem::path& path) const {
    auto resolved = ShelfFiles::resolved(path);
    if (!resolved || !ShelfFiles::isPresent(*resolved)) {
        return std::nullopt;
    }
    Entry entry{.path = std::move(*resolved), .facts = {}};
    // Read through the entry, since the resolved path has been moved into it.
    entry.facts = ShelfFiles::facts(entry.path);
    return entry;
}

}  // namespace nimbrel
