#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/concurrency/ObserverList.h"
#include "platform/focus/FocusStatusClient.h"

namespace nimbrel::testing_support {

// A public Focus status the test sets. A permission request is held until the test answers it.
class FakeFocusStatus final : public FocusStatusClient {
public:
    Authorization status = Authorization::notDetermined;
    std::optional<bool> focused = false;
    // What valueOrigin() answers.
    std::uint64_t origin = 0;
    std::vector<std::function<void()>> pendingRequests;

    Authorization authorization() const override { return status; }
    std::optional<bool> isFocused() const override { return focused; }
    std::uint64_t valueOrigin() const override { return origin; }
    void requestAuthorization(std::function<void()> answered) override {
        pendingRequests.push_back(std::move(answered));
    }
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> handler) override {
        return observers_.add(std::move(handler));
    }

    // The status changes to `isFocused` and the client tells its observers.
    void change(std::optional<bool> isFocused) {
        focused = isFocused;
        observers_.notify();
    }

    // The user answers every pending request with `answer`.
    void answer(Authorization answer) {
        status = answer;
        for (const auto& answered : std::exchange(pendingRequests, {})) {
            answered();
        }
    }

private:
    ObserverList<void()> observers_;
};

}  // namespace nimbrel::testing_support
