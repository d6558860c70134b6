#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

#include "core/concurrency/CancellationError.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/Task.h"
#include "core/events/EventRouter.h"

namespace nimbrel {

// One request of SerialEventRouter: runs `operation` on the router for the task that awaits it.
template <typename Operation>
class RouterRequest {
public:
    using Result = std::invoke_result_t<Operation&, EventRouter&>;

    RouterRequest(std::shared_ptr<EventRouter> router, Executor& executor, Operation operation)
        : router_(std::move(router)), executor_(executor), operation_(std::move(operation)) {}
    RouterRequest(const RouterRequest&) = delete;
    RouterRequest& operator=(const RouterRequest&) = delete;

    bool await_ready() const noexcept { return false; }

    template <CancellablePromise Promise>
    bool await_suspend(std::coroutine_handle<Promise> caller) {
        token_ = caller.promise().stopToken();
        if (token_.stop_requested()) {
            return false;
        }
        // The waiting task stays suspended until this work resumes it, so the request outlives it.
        executor_.post([this, caller] {
            if (!token_.stop_requested()) {
                run();
            }
            caller.resume();
        });
        return true;
    }

    Result await_resume() {
        if (!ran_) {
            throw CancellationError();
        }
        if constexpr (!std::is_void_v<Result>) {
            return std::move(*result_);
        }
    }

private:
    void run() {
        if constexpr (std::is_void_v<Result>) {
            operation_(*router_);
        } else {
            result_.emplace(operation_(*router_));
        }
        ran_ = true;
    }

    struct Nothing {};

    std::shared_ptr<EventRouter> router_;
    Executor& executor_;
    Operation operation_;
    std::stop_token token_;
    bool ran_ = false;
    std::optional<std::conditional_t<std::is_void_v<Result>, Nothing, Result>> result_;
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
