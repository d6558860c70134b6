#pragma once

#include <functional>
#include <utility>

#include "core/concurrency/ObserverList.h"
#include "platform/PowerClient.h"

namespace nimbrel::testing_support {

// A power client whose reading the test sets; change() calls the observers at once.
// `notificationsAvailable` is what installing the change notifications answers; installations are
// counted.
class FakePowerClient final : public PowerClient {
public:
    PowerReading reading;
    bool notificationsAvailable = true;
    int installations = 0;

    void change(const PowerReading& changed) {
        reading = changed;
        changeObservers_.notify();
    }

    PowerReading read() const override { return reading; }
    bool installChangeNotifications() override {
        ++installations;
        return notificationsAvailable;
    }
    Subscription addChangeObserver(std::function<void()> observer) override {
        return changeObservers_.add(std::move(observer));
    }

private:
    ObserverList<void()> changeObservers_;
};

}  // namespace nimbrel::testing_support
