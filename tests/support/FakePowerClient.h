#pragma once

#include <functional>
#include <utility>

#include "core/concurrency/ObserverList.h"
#include "platform/PowerClient.h"

namespace nimbrel::testing_support {

// A power client whose reading the test sets; change() and wake() call the observers at once.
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
    void wake(const PowerReading& afterSleep) {
        reading = afterSleep;
        wakeObservers_.notify();
    }

    PowerReading read() const override { return reading; }
    bool installChangeNotifications() override {
        ++installations;
        return notificationsAvailable;
    }
    Subscription addChangeObserver(std::function<void()> observer) override {
        return changeObservers_.add(std::move(observer));
    }
    Subscription addWakeObserver(std::function<void()> observer) override {
        return wakeObservers_.add(std::move(observer));
    }
    std::string_view backendName() const override { return "fake"; }

private:
    ObserverList<void()> changeObservers_;
    ObserverList<void()> wakeObservers_;
};

}  // namespace nimbrel::testing_support
