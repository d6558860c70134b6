#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <stop_token>
#include <utility>

namespace nimbrel {

class Task;
class TaskHandle;
TaskHandle spawn(Task task);

// A coroutine that is started with spawn() and runs on its own: nobody awaits its end. It ends when its
// body returns or an exception escapes it.
//
//     Task pollLoop(WeakReference<Poller> owner, TimeSource& time) {
//         for (;;) {
//             co_await time.sleepFor(Duration::seconds(1));
//             Poller* const poller = owner.get();
//             if (!poller) co_return;
//             poller->poll();
//         }
//     }
//     TaskHandle handle = spawn(pollLoop(lifetime_.weak(), time));
//
// Cancellation is cooperative, through a std::stop_token that every wait of the kit reads from the
// task: a wait that starts or is under way when the task is cancelled fails with CancellationError.
// A task may read its token with `co_await currentStopToken()`.
//
// A CancellationError that escapes the body ends the task quietly. Any other escaping exception goes
// to the unhandled-task-exception handler; the default one terminates the program, printing the
// exception, so that no failure disappears silently. The application may install a handler that logs.
class Task {
public:
    class promise_type {
    public:
        Task get_return_object() noexcept { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Lazily started: nothing runs until spawn().
        std::suspend_always initial_suspend() const noexcept { return {}; }
        // The frame frees itself when the body ends.
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        std::stop_token stopToken() const noexcept { return stopSource_.get_token(); }

    private:
        friend TaskHandle spawn(Task task);
        std::stop_source stopSource_;
    };

    Task(Task&& other) noexcept;
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    // Destroys the coroutine if it was never spawned.
    ~Task();

private:
    friend TaskHandle spawn(Task task);
    explicit Task(std::coroutine_handle<promise_type> coroutine) noexcept : coroutine_(coroutine) {}
    std::coroutine_handle<promise_type> coroutine_;
};

// The spawner's hold on a running task: it can cancel it. The handle cancels its task when it is
// destroyed or assigned over, so a task never outlives the owner that keeps its handle, and replacing
// a handle cancels the task it held (an overtaken request). detach() gives the task up without
// cancelling it, for work that must finish on its own.
class [[nodiscard]] TaskHandle {
public:
    TaskHandle() noexcept = default;
    TaskHandle(TaskHandle&& other) noexcept;
    TaskHandle& operator=(TaskHandle&& other) noexcept;
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;
    ~TaskHandle();

    // Requests cancellation; a wait under way fails at once. Repeated calls do nothing more.
    void cancel() noexcept;
    // Lets the task run on without this handle; the handle becomes empty.
    void detach() noexcept;

private:
    friend TaskHandle spawn(Task task);
    explicit TaskHandle(std::stop_source stopSource) noexcept : stopSource_(std::move(stopSource)) {}
    std::stop_source stopSource_{std::nostopstate};
};

// Starts the task: it runs on the calling thread until its first wait, then wherever its waits resume
// it (see resumeOn() to continue on a particular executor).
TaskHandle spawn(Task task);

// Receives every exception other than CancellationError that escapes a task's body.
using UnhandledTaskExceptionHandler = void (*)(std::exception_ptr exception) noexcept;
// Installs the handler (nullptr restores the default, which terminates) and returns the previous one.
UnhandledTaskExceptionHandler setUnhandledTaskExceptionHandler(UnhandledTaskExceptionHandler handler) noexcept;

// The promise of a coroutine whose waits can be cancelled: the kit's awaitables read the stop token
// here, so they can only be awaited inside a Task.
template <typename Promise>
concept CancellablePromise = requires(const Promise& promise) {
    { promise.stopToken() } -> std::same_as<std::stop_token>;
};

// `co_await currentStopToken()` yields the running task's stop token without suspending.
class CurrentStopToken {
public:
    bool await_ready() const noexcept { return false; }
    template <CancellablePromise Promise>
    bool await_suspend(std::coroutine_handle<Promise> caller) noexcept {
        token_ = caller.promise().stopToken();
        return false;
    }
    std::stop_token await_resume() const noexcept { return token_; }

private:
    std::stop_token token_;
};

inline CurrentStopToken currentStopToken() noexcept {
    return {};
}

}  // namespace nimbrel
