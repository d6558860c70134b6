/*
 * Stands in for the desktop's notification server and keeps each callback it is handed until the
 * test releases it, so a test can change things between a request and its answer. Queries and
 * posts wait in separate queues, while posted notifications and closed ids are recorded at once.
 * Events skip the queues: they reach the observers as soon as the test tells them.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/concurrency/ObserverList.h"
#include "platform/notifications/NotificationServerClient.h"

namespace nimbrel::testing_support {

// A notification server whose answers the test gives, one call at a time, in the order of the calls.
class FakeNotificationServer final : public NotificationServerClient {
public:
    void queryCapabilities(std::function<void(std::optional<Capabilities>)> answered) override {
        pendingQueries.push_back(std::move(answered));
    }
    void post(const DesktopNotification& notification,
              std::function<void(std::optional<std::uint32_t> id)> answered) override {
        posted.push_back(notification);
        pendingPosts.push_back(std::move(answered));
    }
    void close(std::uint32_t id) override { closed.push_back(id); }
    Subscription observe(std::function<void(const DesktopNotificationEvent&)> observer) override {
        return observers.add(std::move(observer));
    }

    // Answers the oldest query: with capabilities when the server answers, none otherwise.
    void answerQuery(bool serverAnswers) {
        // Takes the callback out of the queue before running it, because it may send another
        // query, which appends to this same vector. At least one query must be pending.
        auto answered = std::move(pendingQueries.front());
        pendingQueries.erase(pendingQueries.begin());
        answered(serverAnswers ? std::optional(Capabilities{"actions"}) : std::nullopt);
    }
    // Answers the oldest post: an id means it was shown, none that it was refused.
    void answerPost(std::optional<std::uint32_t> id) {
        auto answered = std::move(pendingPosts.front());
        pendingPosts.erase(pendingPosts.begin());
        answered(id);
    }
    void tell(DesktopNotificationEvent::Kind kind, std::uint32_t id) { observers.notify({kind, id, "default"}); }

    std::vector<std::function<void(std::optional<Capabilities>)>> pendingQueries;
    std::vector<std::function<void(std::optional<std::uint32_t>)>> pendingPosts;
    std::vector<DesktopNotification> posted;
    std::vector<std::uint32_t> closed;
    ObserverList<void(const DesktopNotificationEvent&)> observers;
};

}  // namespace nimbrel::testing_support
