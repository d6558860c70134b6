#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ResumeOn.h"
#include "core/concurrency/Task.h"
#include "core/events/EventRouter.h"

namespace nimbrel {

// One request of SerialEventRouter: the awaiting task hops to the router's executor and runs
// `operation` on the router there, unless it was cancelled first.
template <typename Operation>
class RouterRequest {
public:
    RouterRequest(std::shared_ptr<EventRouter> router, Executor& executor, Operation operation)
        : router_(std::move(router)), hop_(executor), operation_(std::move(operation)) {}
    RouterRequest(const RouterRequest&) = delete;
    RouterRequest& operator=(const RouterRequest&) = delete;

    bool await_ready() const noexcept { return false; }
    template <CancellablePromise Promise>
    bool await_suspend(std::coroutine_handle<Promise> caller) {
        return hop_.await_suspend(caller);
    }
    decltype(auto) await_resume() {
        hop_.await_resume();
        return operation_(*router_);
    }

private:
    std::shared_ptr<EventRouter> router_;
    ResumeOn hop_;
    Operation operation_;
};

// The router as the application reaches it: callers post requests and await the replies. Every request
// runs whole on the router's serial executor, after all requests posted before it, so the router's
// decisions and outputs follow the order of the requests. In the application the main executor serves
// as that executor.
//
//     co_await router.submit(event);
//     const std::size_t waiting = co_await router.pendingCount();
//
// A request is posted when it is awaited; the awaiting task continues on the router's executor. When
// the task is cancelled before its request has run, the request does not run and the wait fails with
// CancellationError. Copies share one router.
class SerialEventRouter {
public:
    SerialEventRouter(std::shared_ptr<EventRouter> router, Executor& executor)
        : router_(std::move(router)), executor_(&executor) {}

    auto outputs() const {
        return request([](EventRouter& router) { return router.outputs(); });
    }
    auto updatePolicy(PresentationPolicy policy, std::optional<std::uint64_t> revision) const {
        return request([policy = std::move(policy), revision](EventRouter& router) mutable {
            router.updatePolicy(std::move(policy), revision);
        });
    }
    auto noteMode(HUDMode mode) const {
        return request([mode](EventRouter& router) { router.noteMode(mode); });
    }
    auto deferPresentation(Uuid id, HUDMode actualMode) const {
        return request([id, actualMode](EventRouter& router) { router.deferPresentation(id, actualMode); });
    }
    auto submit(HUDEvent event) const {
        return request([event = std::move(event)](EventRouter& router) mutable { router.submit(std::move(event)); });
    }
    auto completePresentation(Uuid id) const {
        return request([id](EventRouter& router) { router.completePresentation(id); });
    }
    auto withdraw(std::string semanticKey) const {
        return request([semanticKey = std::move(semanticKey)](EventRouter& router) { router.withdraw(semanticKey); });
    }
    auto activeEvent() const {
        return request([](EventRouter& router) { return router.activeEvent(); });
    }
    auto pendingCount() const {
        return request([](EventRouter& router) { return router.pendingCount(); });
    }
    auto diagnosticsSnapshot() const {
        return request([](EventRouter& router) { return router.diagnosticsSnapshot(); });
    }

private:
    template <typename Operation>
    RouterRequest<Operation> request(Operation operation) const {
        return RouterRequest<Operation>(router_, *executor_, std::move(operation));
    }

    std::shared_ptr<EventRouter> router_;
    Executor* executor_;
};

}  // namespace nimbrel
