/*
 * Keeps one state behind a mutex and hands out copies of it, so a reader never sees a half-made
 * change. A change edits a copy under the lock; the copy is compared with the stored state section
 * by section and then takes its place. Observers run once the lock is released and are told only
 * which sections differ, so they read the contents through state().
 */
#include "platform/simulated/SimulatedSystem.h"

#include <utility>

namespace nimbrel {

namespace {

// Sections are compared by value, so writing what was already there counts as no change. A section
// without a comparison here would still be stored, but no observer would hear of it.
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
    if (before.displays != after.displays) {
        changed.push_back(SimulatedSection::displays);
    }
    if (before.audio != after.audio) {
        changed.push_back(SimulatedSection::audio);
    }
    if (before.pointer != after.pointer) {
        changed.push_back(SimulatedSection::pointer);
    }
    if (before.session != after.session) {
        changed.push_back(SimulatedSection::session);
    }
    if (before.user != after.user) {
        changed.push_back(SimulatedSection::user);
    }
    if (before.players != after.players) {
        changed.push_back(SimulatedSection::players);
    }
    if (before.focus != after.focus) {
        changed.push_back(SimulatedSection::focus);
    }
    if (before.power != after.power) {
        changed.push_back(SimulatedSection::power);
    }
    if (before.network != after.network) {
        changed.push_back(SimulatedSection::network);
    }
    if (before.bluetooth != after.bluetooth) {
        changed.push_back(SimulatedSection::bluetooth);
    }
    if (before.sounds != after.sounds) {
        changed.push_back(SimulatedSection::sounds);
    }
    if (before.calendar != after.calendar) {
        changed.push_back(SimulatedSection::calendar);
    }
    if (before.toDoApplication != after.toDoApplication) {
        changed.push_back(SimulatedSection::toDoApplication);
    }
    if (before.notifications != after.notifications) {
        changed.push_back(SimulatedSection::notifications);
    }
    return changed;
}

}  // namespace

SimulatedSystem::SimulatedSystem(SimulatedSystemState initial) : state_(std::move(initial)) {}

SimulatedSystemState SimulatedSystem::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::vector<SimulatedSection> SimulatedSystem::update(const std::function<void(SimulatedSystemState&)>& change) {
    std::vector<SimulatedSection> changed;
    {
        // Held from copy to store, so changes from two threads cannot overwrite each other. The
        // mutex is not recursive: `change` must not call state() or update() on this system. If
        // `change` throws, `state_` keeps its old value and nobody is notified.
        std::lock_guard lock(mutex_);
        SimulatedSystemState next = state_;
        change(next);
        changed = changedSections(state_, next);
        state_ = std::move(next);
    }
    if (changed.empty()) {
        return changed;
    }
    observers_.notify(changed);
    return changed;
}

Subscription SimulatedSystem::observe(Observer observer) {
    return observers_.add(std::move(observer));
}

}  // namespace nimbrel
