#include "platform/ClientSet.h"

#include <algorithm>

namespace nimbrel {

ClientSet::~ClientSet() {
    while (!entries_.empty()) {
        entries_.pop_back();
    }
}

const ClientSet::Entry* ClientSet::find(std::type_index type) const {
    const auto entry = std::ranges::find(entries_, type, &Entry::type);
    return entry == entries_.end() ? nullptr : &*entry;
}

std::vector<std::pair<std::string, std::string>> ClientSet::backends() const {
    affinity_.check();
    std::vector<std::pair<std::string, std::string>> backends;
    for (const Entry& entry : entries_) {
        backends.emplace_back(entry.facility, entry.backendName());
    }
    std::ranges::sort(backends);
    return backends;
}

}  // namespace nimbrel
