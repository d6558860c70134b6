#pragma once

#include <functional>
#include <utility>

#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

// A value that tells its observers when it changes: a write of a value equal to the stored one is not
// a change and notifies nobody. Observers run inside set(), with the value just written, by the rules of
// ObserverList; each stays installed while its Subscription lives. Observing does not change the value,
// so it is allowed through a const reference. Used from one thread (the main executor's).
template <typename T>
class ObservableValue {
public:
    using Observer = std::function<void(const T&)>;

    explicit ObservableValue(T initial = T()) : value_(std::move(initial)) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;

    const T& value() const noexcept { return value_; }

    // Stores the value and notifies the observers when it differs from the stored one. True when it did.
    bool set(T newValue) {
        if (newValue == value_) {
            return false;
        }
        value_ = std::move(newValue);
        // A copy: an observer may write the value again while the others are told of this one.
        const T written = value_;
        observers_.notify(written);
        return true;
    }

    [[nodiscard]] Subscription addObserver(Observer observer) const { return observers_.add(std::move(observer)); }

private:
    T value_;
    mutable ObserverList<void(const T&)> observers_;
};

}  // namespace nimbrel
