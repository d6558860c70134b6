#pragma once

#include <functional>
#include <utility>

#include "core/concurrency/ObserverList.h"
#include "platform/power/PowerClient.h"

namespace nimbrel::testing_support {

// A power client whose reading the test sets; change() and baseline() call the observers at once.
// `notificationsAvailable` is what installing the change notifications answers; installations are
// counted.
class FakePowerClient final : public PowerClient {
public:
    PowerReading reading;
    bool notificationsAvailable = true;
    // What isAvailable answers.
    bool available = true;
    int installations = 0;

    void change(const PowerReading& changed) {
        reading = changed;
        changeObservers_.notify(PowerReadingKind::change);
    }
    // As a service that has just appeared tells its first reading.
    void baseline(const PowerReading& first) {
        reading = first;
        changeObservers_.notify(PowerReadingKind::baseline);
    }

    PowerReading read() const override { return reading; }
    bool isAvailable() const override { return available; }
    bool installChangeNotifications() override {
        ++installations;
        return notificationsAvailable;
    }
    Subscription addChangeObserver(std::function<void(PowerReadingKind)> observer) override {
        return changeObservers_.add(std::move(observer));
    }

private:
    ObserverList<void(PowerReadingKind)> changeObservers_;
};

}  // namespace nimbrel::testing_support
