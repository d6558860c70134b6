#pragma once

#include <functional>
#include <utility>

#include "core/concurrency/ObserverList.h"
#include "platform/power/SleepWakeClient.h"

namespace nimbrel::testing_support {

// A wake signal the test gives: wake() calls the observers at once.
class FakeSleepWakeClient final : public SleepWakeClient {
public:
    void wake() { observers_.notify(); }

    [[nodiscard]] Subscription observeWakes(std::function<void()> observer) override {
        return observers_.add(std::move(observer));
    }

private:
    ObserverList<void()> observers_;
};

}  // namespace nimbrel::testing_support
