#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stop_token>
#include <utility>

#include "core/concurrency/Task.h"

namespace nimbrel {

// An awaited call that yields a value: the players' queries and commands and the artwork loads are
// coroutines of this type. It starts when a task awaits it, runs with that task's stop token (so the
// kit's waits inside it are cancelled with the task), and hands the task its value when it ends; an
// exception that escapes it (a cancelled wait's included) reaches the awaiting task. Bind a call to a
// named local before awaiting it (docs/concurrency.md). A call that is never awaited never runs.
template <typename T>
class [[nodiscard]] MediaCall {
public:
    class promise_type {
    public:
        MediaCall get_return_object() noexcept {
            return MediaCall(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }

        // Resumes the awaiting task in place of the ended call.
        struct ReturnToCaller {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) const noexcept {
                return self.promise().caller_;
            }
            void await_resume() const noexcept {}
        };
        ReturnToCaller final_suspend() const noexcept { return {}; }

        void return_value(T value) { value_ = std::move(value); }
        void unhandled_exception() noexcept { exception_ = std::current_exception(); }
        std::stop_token stopToken() const noexcept { return token_; }

    private:
        friend class MediaCall;
        std::coroutine_handle<> caller_;
        std::stop_token token_;
        std::optional<T> value_;
        std::exception_ptr exception_;
    };

    MediaCall(MediaCall&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    MediaCall& operator=(MediaCall&&) = delete;
    MediaCall(const MediaCall&) = delete;
    MediaCall& operator=(const MediaCall&) = delete;
    ~MediaCall() {
        if (coroutine_) {
            coroutine_.destroy();
        }
    }

    bool await_ready() const noexcept { return false; }

    template <CancellablePromise Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) noexcept {
        coroutine_.promise().caller_ = caller;
        coroutine_.promise().token_ = caller.promise().stopToken();
        return coroutine_;
    }

    T await_resume() {
        promise_type& promise = coroutine_.promise();
        if (promise.exception_) {
            std::rethrow_exception(promise.exception_);
        }
        return std::move(*promise.value_);
    }

private:
    explicit MediaCall(std::coroutine_handle<promise_type> coroutine) noexcept : coroutine_(coroutine) {}

    std::coroutine_handle<promise_type> coroutine_;
};

}  // namespace nimbrel
