#pragma once

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

// The observers of one observable, each installed until its Subscription goes.
//
// Observers are called in the order they were added. One removed while others are being called is
// not called afterwards; one added while others are being called is first called by the next
// notification. An observer may add and remove observers, its own included, while it is called.
//
// Safe to add to, remove from and notify from any thread. A small lock guards the list alone:
// observers are always called, and destroyed, outside it. A removal does not wait for a call that
// another thread has already begun.
//
// ObserverList<void(Args...)> notifies its observers; ObserverList<bool(Args...)> asks them.
template <typename Signature>
class ObserverList;

template <typename Result, typename... Args>
class ObserverList<Result(Args...)> {
public:
    using Observer = std::function<Result(Args...)>;

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    [[nodiscard]] Subscription add(Observer observer) {
        return Subscription(registry_, registry_->add(std::move(observer)));
    }

    // Calls every observer.
    void notify(Args... args) const requires std::is_void_v<Result> {
        forEachUntil([&](const Observer& observer) {
            observer(args...);
            return true;
        });
    }

    // Asks the observers in order until one answers false; true when none did.
    bool allAccept(Args... args) const requires std::same_as<Result, bool> {
        return forEachUntil([&](const Observer& observer) { return observer(args...); });
    }

private:
    struct Entry {
        Entry(std::uint64_t entryID, Observer entryObserver) : id(entryID), observer(std::move(entryObserver)) {}

        const std::uint64_t id;
        const Observer observer;
        std::atomic<bool> installed{true};
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    class Registry final : public Subscription::Registry {
    public:
        std::uint64_t add(Observer observer) {
            std::lock_guard lock(mutex_);
            const std::uint64_t id = ++lastID_;
            entries_.push_back(std::make_shared<Entry>(id, std::move(observer)));
            return id;
        }

        void remove(std::uint64_t id) noexcept override {
            std::shared_ptr<Entry> removed;  // declared before the lock, so destroyed after it is released
            std::lock_guard lock(mutex_);
            // Entries stay in the order of their ids, which only grow.
            const auto found = std::ranges::lower_bound(entries_, id, {}, [](const auto& entry) { return entry->id; });
            if (found == entries_.end() || (*found)->id != id) {
                return;
            }
            (*found)->installed.store(false);
            removed = std::move(*found);
            entries_.erase(found);
        }

        Entries snapshot() const {
            std::lock_guard lock(mutex_);
            return entries_;
        }

    private:
        mutable std::mutex mutex_;
        std::uint64_t lastID_ = 0;
        Entries entries_;
    };

    // Calls `call` with each observer still installed, in order, until it returns false.
    template <typename Call>
    bool forEachUntil(const Call& call) const {
        const Entries entries = registry_->snapshot();
        for (const auto& entry : entries) {
            if (entry->installed.load() && !call(entry->observer)) {
                return false;
            }
        }
        return true;
    }

    const std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
};

}  // namespace nimbrel
