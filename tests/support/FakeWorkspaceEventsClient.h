#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/concurrency/ObserverList.h"
#include "platform/workspace/WorkspaceEventsClient.h"

namespace nimbrel::testing_support {

// A workspace whose state the test sets in the public fields and whose events it sends.
class FakeWorkspaceEventsClient final : public WorkspaceEventsClient {
public:
    std::optional<std::string> frontmost;
    bool sessionActive = true;

    void send(WorkspaceEvent event) { observers_.notify(event); }

    std::optional<std::string> frontmostApplication() const override { return frontmost; }
    bool sessionIsActive() const override { return sessionActive; }
    Subscription observe(std::function<void(WorkspaceEvent)> observer) override {
        return observers_.add(std::move(observer));
    }

private:
    ObserverList<void(WorkspaceEvent)> observers_;
};

}  // namespace nimbrel::testing_support
