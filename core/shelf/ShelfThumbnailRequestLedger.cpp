/*
 * Hands out one ticket per item and keeps the entry after the request ends, so `begin` goes on
 * refusing that item until its entry is removed.
 */
#include "core/shelf/ShelfThumbnailRequestLedger.h"

namespace nimbrel {

std::optional<Uuid> ShelfThumbnailRequestLedger::begin(const std::string& id) {
    if (entries_.contains(id)) {
        return std::nullopt;
    }
    const Uuid ticket = Uuid::random();
    entries_.emplace(id, ticket);
    return ticket;
}

bool ShelfThumbnailRequestLedger::finish(const std::string& id, const Uuid& ticket) {
    const auto found = entries_.find(id);
    if (found == entries_.end()) {
        return false;
    }
    // Null once the entry is completed, so finishing twice with one ticket fails.
    const auto* pending = std::get_if<Uuid>(&found->second);
    if (pending == nullptr || *pending != ticket) {
        return false;
    }
    found->second = Completed{};
    return true;
}

}  // namespace nimbrel
