#pragma once

#include <coroutine>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <utility>
#include <vector>

#include "core/concurrency/CancellationError.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/Task.h"

namespace nimbrel {

// A stream of values from any number of senders to one consumer task that keeps only the newest
// `capacity` undelivered values: a send into a full channel drops the oldest one. A sender that must
// not lose values silently uses trySend(), which refuses when full, and replaceAll() to put one value
// in place of everything kept. The values live in a ring allocated once, so sending and receiving
// allocate nothing beyond what moving a T does.
//
//     while (auto event = co_await channel.next()) { handle(*event); }
//
// next() yields the oldest kept value, or nothing once the channel is finished and drained; it fails
// with CancellationError when the consumer's task is cancelled, even if values are waiting. The parked
// consumer is always resumed through the channel's executor, never inside send(), finish() or a
// cancellation, so senders never run consumer code. The channel must outlive a parked consumer.
template <typename T>
class Channel {
public:
    class Next;

    Channel(Executor& consumerExecutor, std::size_t capacity) : executor_(consumerExecutor) {
        if (capacity == 0) {
            throw std::invalid_argument("a channel keeps at least one value");
        }
        ring_.resize(capacity);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Safe from any thread. Ignored once the channel is finished.
    void send(T value) {
        std::unique_lock lock(mutex_);
        if (finished_) {
            return;
        }
        if (count_ == ring_.size()) {
            popOldest();
        }
        push(std::move(value), lock);
    }

    // Like send(), but a full channel refuses the value: returns false and keeps what it holds. Safe from
    // any thread; a finished channel ignores the value and returns true, as it would after send().
    [[nodiscard]] bool trySend(T value) {
        std::unique_lock lock(mutex_);
        if (finished_) {
            return true;
        }
        if (count_ == ring_.size()) {
            return false;
        }
        push(std::move(value), lock);
        return true;
    }

    // Drops every kept value and keeps this one alone. Safe from any thread; ignored once finished.
    void replaceAll(T value) {
        std::unique_lock lock(mutex_);
        if (finished_) {
            return;
        }
        while (count_ > 0) {
            popOldest();
        }
        push(std::move(value), lock);
    }

    // Ends the stream: the consumer receives what is kept, then nothing.
    void finish() {
        std::unique_lock lock(mutex_);
        finished_ = true;
        wakeConsumer(lock);
    }

    Next next() { return Next(*this); }

    class Next {
    public:
        explicit Next(Channel& channel) noexcept : channel_(channel) {}
        Next(const Next&) = delete;
        Next& operator=(const Next&) = delete;

        bool await_ready() const noexcept { return false; }

        template <CancellablePromise Promise>
        bool await_suspend(std::coroutine_handle<Promise> caller) {
            const std::stop_token token = caller.promise().stopToken();
            caller_ = caller;
            // Installed before parking; if it runs now it finds nothing parked and the check below fails.
            onCancel_.emplace(token, Cancel{this});
            const std::lock_guard lock(channel_.mutex_);
            if (token.stop_requested()) {
                cancelled_ = true;
                return false;
            }
            if (channel_.count_ > 0 || channel_.finished_) {
                return false;
            }
            if (channel_.waiting_ != nullptr) {
                throw std::logic_error("a channel has a single consumer");
            }
            channel_.waiting_ = this;
            return true;
        }

        std::optional<T> await_resume() {
            onCancel_.reset();
            if (cancelled_) {
                throw CancellationError();
            }
            const std::lock_guard lock(channel_.mutex_);
            if (channel_.count_ == 0) {
                return std::nullopt;
            }
            return channel_.popOldest();
        }

    private:
        friend class Channel;

        struct Cancel {
            Next* next;
            void operator()() const noexcept { next->cancel(); }
        };

        void cancel() noexcept {
            Channel& channel = channel_;
            std::unique_lock lock(channel.mutex_);
            if (channel.waiting_ != this) {
                return;
            }
            cancelled_ = true;
            channel.wakeConsumer(lock);
        }

        Channel& channel_;
        std::coroutine_handle<> caller_;
        bool cancelled_ = false;
        std::optional<std::stop_callback<Cancel>> onCancel_;
    };

private:
    // Takes the oldest kept value out of the ring. Called under the lock with at least one value kept.
    std::optional<T> popOldest() {
        std::optional<T> value(std::move(ring_[first_]));
        ring_[first_].reset();
        first_ = (first_ + 1) % ring_.size();
        --count_;
        return value;
    }

    // Keeps the value behind the others and wakes the consumer. Called under the lock with room left.
    void push(T value, std::unique_lock<std::mutex>& lock) {
        ring_[(first_ + count_) % ring_.size()].emplace(std::move(value));
        ++count_;
        wakeConsumer(lock);
    }

    // Unparks the waiting consumer, if any, and resumes it through the executor after unlocking.
    void wakeConsumer(std::unique_lock<std::mutex>& lock) {
        Next* const waiting = std::exchange(waiting_, nullptr);
        const std::coroutine_handle<> caller = waiting != nullptr ? waiting->caller_ : nullptr;
        lock.unlock();
        if (caller) {
            executor_.post([caller] { caller.resume(); });
        }
    }

    Executor& executor_;
    std::mutex mutex_;
    std::vector<std::optional<T>> ring_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    bool finished_ = false;
    Next* waiting_ = nullptr;
};

}  // namespace nimbrel
