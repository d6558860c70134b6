/*
 * Finds the set's clients by interface type with a linear scan, and lists them for reports sorted
 * by facility name instead of by arrival.
 */
#include "platform/ClientSet.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace nimbrel {

ClientSet::~ClientSet() {
    // Popped one by one from the back, because a vector's own destructor does not promise that
    // order.
    while (!entries_.empty()) {
        entries_.pop_back();
    }
}

// The pointer holds only until the next entry is added, since the vector may then move its
// entries.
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

std::vector<std::pair<std::string, std::string>> ClientSet::implementations() const {
    affinity_.check();
    std::vector<std::pair<std::string, std::string>> implementations;
    for (const Entry& entry : entries_) {
        std::string name = "none";
        if (entry.implementation != nullptr) {
            int status = 0;
            // The demangler returns a malloc'ed buffer, hence `free` as the deleter; when it
            // fails, the mangled name is reported instead.
            const std::unique_ptr<char, decltype(&std::free)> demangled(
                abi::__cxa_demangle(entry.implementation->name(), nullptr, nullptr, &status), &std::free);
            name = status == 0 ? demangled.get() : entry.implementation->name();
        }
        implementations.emplace_back(entry.facility, std::move(name));
    }
    std::ranges::sort(implementations);
    return implementations;
}

}  // namespace nimbrel
