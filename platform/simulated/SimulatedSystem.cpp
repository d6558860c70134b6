#include "platform/simulated/SimulatedSystem.h"

#include <utility>

namespace nimbrel {

namespace {

std::vector<SimulatedSection> changedSections(const SimulatedSystemState& before, const SimulatedSystemState& after) {
    std::vector<SimulatedSection> changed;
    if (before.applications != after.applications) {
        changed.push_back(SimulatedSection::applications);
    }
    if (before.operatingSystem != after.operatingSystem) {
        changed.push_back(SimulatedSection::operatingSystem);
    }
    if (before.appearance != after.appearance) {
        changed.push_back(SimulatedSection::appearance);
    }
    if (before.user != after.user) {
        changed.push_back(SimulatedSection::user);
    }
    return changed;
}

}  // namespace

SimulatedSystem::Subscription::Subscription(std::weak_ptr<Registry> registry, std::uint64_t id)
    : registry_(std::move(registry)), id_(id) {}

SimulatedSystem::Subscription& SimulatedSystem::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
    }
    return *this;
}

SimulatedSystem::Subscription::~Subscription() { reset(); }

void SimulatedSystem::Subscription::reset() {
    if (auto registry = registry_.lock()) {
        std::lock_guard lock(registry->mutex);
        registry->observers.erase(id_);
    }
    registry_.reset();
}

SimulatedSystem::SimulatedSystem(SimulatedSystemState initial)
    : state_(std::move(initial)), registry_(std::make_shared<Subscription::Registry>()) {}

SimulatedSystemState SimulatedSystem::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::vector<SimulatedSection> SimulatedSystem::update(const std::function<void(SimulatedSystemState&)>& change) {
    std::vector<SimulatedSection> changed;
    {
        std::lock_guard lock(mutex_);
        SimulatedSystemState next = state_;
        change(next);
        changed = changedSections(state_, next);
        state_ = std::move(next);
    }
    if (changed.empty()) {
        return changed;
    }
    std::vector<std::shared_ptr<const Observer>> observers;
    {
        std::lock_guard lock(registry_->mutex);
        for (const auto& [id, observer] : registry_->observers) {
            observers.push_back(observer);
        }
    }
    for (const auto& observer : observers) {
        (*observer)(changed);
    }
    return changed;
}

SimulatedSystem::Subscription SimulatedSystem::observe(Observer observer) {
    std::lock_guard lock(registry_->mutex);
    const std::uint64_t id = ++registry_->nextID;
    registry_->observers.emplace(id, std::make_shared<const Observer>(std::move(observer)));
    return Subscription(registry_, id);
}

}  // namespace nimbrel
