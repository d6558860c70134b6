/*
 * Stands in for the network path client with two fields that the test sets and the queries read
 * back directly, plus an observer list that is told of a new path only through change.
 */
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "core/concurrency/ObserverList.h"
#include "platform/network/NetworkPathClient.h"

namespace nimbrel::testing_support {

// A network whose path the test sets; change() tells the observers at once.
class FakeNetworkPathClient final : public NetworkPathClient {
public:
    std::optional<ConnectivityContent> path;
    bool unavailable = false;

    // The path is stored first, so an observer that calls currentPath from its handler gets the
    // new one.
    void change(const ConnectivityContent& changed) {
        path = changed;
        observers_.notify(std::optional(changed));
    }

    std::optional<ConnectivityContent> currentPath() const override { return path; }
    bool isPathUnavailable() const override { return unavailable; }
    Subscription addPathObserver(std::function<void(const std::optional<ConnectivityContent>&)> observer) override {
        return observers_.add(std::move(observer));
    }

private:
    ObserverList<void(const std::optional<ConnectivityContent>&)> observers_;
};

}  // namespace nimbrel::testing_support
