#pragma once

#include <cstddef>
#include <functional>

#include "core/concurrency/ObserverList.h"
#include "platform/input/PointerClient.h"

namespace nimbrel::testing_support {

// A pointer the test drives: moves and presses reach the observers at once, and the location is
// wherever the test last put it. It counts how often the location was asked for.
class FakePointerClient final : public PointerClient {
public:
    void moveTo(Point location) {
        location_ = location;
        observers_.notify({.kind = PointerActivity::Kind::moved, .location = location});
    }
    // Puts the pointer somewhere without telling anyone, as between two events.
    void placeSilently(Point location) { location_ = location; }
    // A press where the pointer is, on one of the program's own windows or not.
    void press(PointerButton button, bool onOwnWindow = false) {
        observers_.notify({.kind = PointerActivity::Kind::buttonPressed,
                           .button = button,
                           .location = location_,
                           .onOwnWindow = onOwnWindow});
    }
    std::size_t locationReads() const { return locationReads_; }

    Point location() const override {
        ++locationReads_;
        return location_;
    }
    Subscription observe(std::function<void(const PointerActivity&)> observer) override {
        return observers_.add(std::move(observer));
    }

private:
    Point location_;
    mutable std::size_t locationReads_ = 0;
    ObserverList<void(const PointerActivity&)> observers_;
};

}  // namespace nimbrel::testing_support
