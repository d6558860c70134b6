#pragma once

#include <cstdint>
#include <memory>

namespace nimbrel {

template <typename Signature>
class ObserverList;

// Keeps one observer installed. Destroying the subscription, resetting it or assigning another over it
// removes the observer it stands for. It may outlive what it observes; removal then does nothing.
// Whoever installs an observer keeps the subscription as a member next to what the observer uses, so
// the observer goes with its owner: every function that installs one returns it [[nodiscard]].
class Subscription {
public:
    // What a subscription removes its observer from (an ObserverList's shared part).
    class Registry {
    public:
        virtual ~Registry() = default;
        virtual void remove(std::uint64_t id) noexcept = 0;

    protected:
        Registry() = default;
        Registry(const Registry&) = default;
        Registry& operator=(const Registry&) = default;
    };

    Subscription() noexcept = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    // Removes the observer now; the subscription is empty afterwards.
    void reset() noexcept;

private:
    template <typename Signature>
    friend class ObserverList;

    Subscription(std::weak_ptr<Registry> registry, std::uint64_t id) noexcept;

    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

}  // namespace nimbrel
