#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/simulated/SimulatedSystemState.h"

namespace nimbrel {

// The one simulated system that every stand-in reads and writes. Tests change it directly, the
// scenario player changes it on a timeline. Safe to use from any thread; observers are called on the
// thread that made the change, after the change is stored, and never while a lock is held.
class SimulatedSystem {
public:
    // Told which sections one change touched (at least one, in declaration order).
    using Observer = std::function<void(const std::vector<SimulatedSection>& changed)>;

    // Keeps an observer installed; dropping it removes the observer. It may outlive the system.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&&) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

    private:
        friend class SimulatedSystem;
        struct Registry;
        Subscription(std::weak_ptr<Registry> registry, std::uint64_t id);
        void reset();
        std::weak_ptr<Registry> registry_;
        std::uint64_t id_ = 0;
    };

    explicit SimulatedSystem(SimulatedSystemState initial = {});

    SimulatedSystemState state() const;

    // Lets `change` edit a copy of the state, stores the copy and notifies the observers when any
    // section differs afterwards. Returns the sections that changed.
    std::vector<SimulatedSection> update(const std::function<void(SimulatedSystemState&)>& change);

    [[nodiscard]] Subscription observe(Observer observer);

private:
    mutable std::mutex mutex_;
    SimulatedSystemState state_;
    std::shared_ptr<Subscription::Registry> registry_;
};

struct SimulatedSystem::Subscription::Registry {
    std::mutex mutex;
    std::uint64_t nextID = 0;
    std::map<std::uint64_t, std::shared_ptr<const Observer>> observers;
};

}  // namespace nimbrel
