#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "core/concurrency/ThreadAffinity.h"

namespace nimbrel {

template <typename Owner>
class LifetimeGuard;

// What every weak reference of one guard shares: whether the owner still exists, and its thread.
class LifetimeRecord {
public:
    explicit LifetimeRecord(const char* owner) noexcept : affinity_(owner) {}

    bool isAlive() const noexcept {
        affinity_.check();
        return alive_;
    }
    void end() noexcept {
        affinity_.check();
        alive_ = false;
    }
    void checkThread() const noexcept { affinity_.check(); }

private:
    ThreadAffinity affinity_;
    bool alive_ = true;
};

// A reference that answers whether its owner still exists, without keeping it. Made by the owner's
// LifetimeGuard; copied and dropped anywhere, but read (get()) only on the owner's thread: the answer
// holds for the rest of the running turn and no further, so a task reads it anew after every wait.
// In builds without NDEBUG a read on another thread ends the program naming the owner.
template <typename Owner>
class WeakReference {
public:
    // Refers to nothing: get() answers nullptr.
    WeakReference() = default;

    // A reference to an owner of a derived type, read through one of its bases.
    template <typename Derived>
    requires std::convertible_to<Derived*, Owner*> WeakReference(const WeakReference<Derived>& other)
    noexcept  // NOLINT: converts as a pointer does
        : record_(other.record_), owner_(other.owner_) {}

    // The owner while it exists, nullptr once its guard has ended.
    Owner* get() const noexcept { return record_ && record_->isAlive() ? owner_ : nullptr; }

private:
    template <typename>
    friend class WeakReference;
    friend class LifetimeGuard<Owner>;

    WeakReference(std::shared_ptr<LifetimeRecord> record, Owner* owner) noexcept
        : record_(std::move(record)), owner_(owner) {}

    std::shared_ptr<LifetimeRecord> record_;
    Owner* owner_ = nullptr;
};

// The one way an object tells callbacks and tasks that outlive a call whether it still exists. The
// owner holds the guard as its last member, made on the thread it lives on, so the guard ends first
// when the owner's members are destroyed; from then on every WeakReference it gave out answers nullptr.
// A destructor whose own steps may reach such a callback (a stop request that completes a fetch at
// once) calls end() before them. A reference never keeps the owner alive: what it returns is used
// within the running turn, on the owner's thread.
//
//     LifetimeGuard<Hub> lifetime_{this, "Hub"};
//     executor.post([hub = lifetime_.weak()] { if (Hub* alive = hub.get()) alive->refresh(); });
template <typename Owner>
class LifetimeGuard {
public:
    LifetimeGuard(Owner* owner, const char* ownerName)
        : record_(std::make_shared<LifetimeRecord>(ownerName)), owner_(owner) {}
    ~LifetimeGuard() { end(); }

    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    WeakReference<Owner> weak() const {
        record_->checkThread();
        return WeakReference<Owner>(record_, owner_);
    }

    // The owner is going: every reference answers nullptr from now on.
    void end() noexcept { record_->end(); }

private:
    std::shared_ptr<LifetimeRecord> record_;
    Owner* owner_;
};

}  // namespace nimbrel
