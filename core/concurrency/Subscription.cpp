/*
 * Ties an observer's installation to an object's lifetime through an id and a weak pointer to its
 * registry; destruction and move assignment both remove through reset().
 */
#include "core/concurrency/Subscription.h"

#include <utility>

namespace nimbrel {

Subscription::Subscription(std::weak_ptr<Registry> registry, std::uint64_t id) noexcept
    : registry_(std::move(registry)), id_(id) {}

Subscription::Subscription(Subscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The observer held so far goes first, or overwriting the id would leave it installed.
        reset();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Subscription::~Subscription() {
    reset();
}

void Subscription::reset() noexcept {
    // Emptied before the removal, which destroys the observer: that may end the object holding this.
    const std::weak_ptr<Registry> registry = std::exchange(registry_, {});
    const std::uint64_t id = std::exchange(id_, 0);
    // Fails for a destroyed registry and for an emptied subscription, so a repeated reset() does
    // nothing.
    if (const auto alive = registry.lock()) {
        alive->remove(id);
    }
}

}  // namespace nimbrel
