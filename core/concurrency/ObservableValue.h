#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace nimbrel {

// Identifies one observer of an ObservableValue, for removing it.
struct ObserverToken {
    std::uint64_t id = 0;
    bool operator==(const ObserverToken&) const = default;
};

// A value that tells its observers when it changes: a write of a value equal to the stored one is not
// a change and notifies nobody. Observers run inside set(), in the order they were added, with the
// value just written; one removed while others are being notified is not called afterwards. Used from
// one thread (the main executor's).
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
        const T written = value_;
        const auto notified = observers_;
        for (const auto& [token, observer] : notified) {
            if (isObserving(token)) {
                observer(written);
            }
        }
        return true;
    }

    ObserverToken addObserver(Observer observer) {
        const ObserverToken token{++lastID_};
        observers_.emplace_back(token, std::move(observer));
        return token;
    }

    // Removing an observer that is already gone does nothing.
    void removeObserver(ObserverToken token) {
        std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
    }

private:
    bool isObserving(ObserverToken token) const {
        return std::any_of(observers_.begin(), observers_.end(), [token](const auto& entry) { return entry.first == token; });
    }

    T value_;
    std::uint64_t lastID_ = 0;
    std::vector<std::pair<ObserverToken, Observer>> observers_;
};

}  // namespace nimbrel
