#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "core/events/Uuid.h"

namespace nimbrel {

// Per shelf item, whether a thumbnail request runs (under which ticket) or has ended, so that no item
// is asked twice and the late answer of a forgotten request is thrown away.
class ShelfThumbnailRequestLedger {
public:
    // A request has ended, with or without a picture.
    struct Completed {
        bool operator==(const Completed&) const = default;
    };
    // A request runs under this ticket.
    using Entry = std::variant<Uuid, Completed>;

    // A new ticket when the item has no entry; none (and no change) when a request runs or has ended.
    std::optional<Uuid> begin(const std::string& id);
    // True, marking the item completed, only when its request under this very ticket runs.
    bool finish(const std::string& id, const Uuid& ticket);
    void forget(const std::string& id) { entries_.erase(id); }
    void clear() { entries_.clear(); }

    const std::map<std::string, Entry>& entries() const { return entries_; }

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace nimbrel
