#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pulse/context.h>
#include <pulse/subscribe.h>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "platform/audio/PulseAudioMainLoop.h"
#include "platform/audio/PulseAudioReconnection.h"
#include "platform/audio/PulseAudioSocketWatch.h"

namespace nimbrel {

// What the sound-server connection tells each of its users.
struct PulseAudioConnectionEvent {
    enum class Kind {
        // Connection number `connection` is made and subscribed to the server's sink and server events,
        // or the server refused that subscription (`subscriptionFailure`, the server's error code).
        ready,
        // There is no connection: connection number `connection` was lost or could not be made (0: none
        // was tried, the loop could not start). It is tried again by itself.
        lost,
        // The server's event `type` about its object numbered `index`, on connection number `connection`.
        serverEvent,
    };

    Kind kind = Kind::lost;
    std::uint64_t connection = 0;
    std::optional<std::int32_t> subscriptionFailure;
    pa_subscription_event_type_t type{};
    std::uint32_t index = PA_INVALID_INDEX;

    static PulseAudioConnectionEvent lost(std::uint64_t connection) {
        PulseAudioConnectionEvent event;
        event.connection = connection;
        return event;
    }
    static PulseAudioConnectionEvent ready(std::uint64_t connection, std::optional<std::int32_t> subscriptionFailure) {
        PulseAudioConnectionEvent event;
        event.kind = Kind::ready;
        event.connection = connection;
        event.subscriptionFailure = subscriptionFailure;
        return event;
    }
    static PulseAudioConnectionEvent serverEvent(std::uint64_t connection, pa_subscription_event_type_t type,
                                                 std::uint32_t index) {
        PulseAudioConnectionEvent event;
        event.kind = Kind::serverEvent;
        event.connection = connection;
        event.type = type;
        event.index = index;
        return event;
    }
};

// The program's one connection to the sound server (PulseAudio, or PipeWire speaking its protocol), on
// one threaded main loop, shared by every part that reads or writes the server: the volume, the list of
// outputs and the audio route. The first user starts the loop and connects; the connection subscribes
// to the server's sink and server events once for all of them. When the server goes away (or is absent
// at the start) it says so to every user, logs the outage once, and connects again after a delay that
// doubles from `first` up to `longest`, also when the server was never there; at once when the server's
// socket appears (PulseAudioSocketWatch: the sockets the address names, the user's own server's without
// one, and the one a connection was made to), the tries after that one starting from `afterSocket`; and
// at once when a user asks (`connectNow`). Each new connection has a number of its own, so that users drop
// what an earlier one answered. It never starts a server.
class PulseAudioConnection {
public:
    // Called on the loop's thread with the loop's lock held; for the state at attaching, on the attaching
    // thread; for a connection that fails at once in `connectNow`, on the thread that asked, with the
    // loop's lock held. It only copies what it is given and hands it on: it never takes the loop's lock,
    // attaches, detaches or asks for a connection.
    using Listener = std::function<void(const PulseAudioConnectionEvent& event)>;

    // One user's hold on the connection: it hears the connection's state at once where it is known (ready
    // or lost; nothing while the first connection is still being made), then every change and server
    // event. When the hold goes no listener call of it is under way or comes, and the operations it asked
    // for that still run are cancelled, so that their callbacks never come. Make and drop it off the
    // loop's thread, without holding the loop's lock.
    class Attachment {
    public:
        Attachment(std::shared_ptr<PulseAudioConnection> connection, Listener listener);
        ~Attachment();
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;

        PulseAudioConnection& connection() const { return *connection_; }
        // With the loop's lock held: runs `ask` on the context of connection number `connection` when it is
        // the one ready now, and keeps the operation it starts until it ends. The operation (the caller
        // does not release it), or null when nothing was asked.
        pa_operation* ask(std::uint64_t connection, const std::function<pa_operation*(pa_context*)>& ask);

    private:
        std::shared_ptr<PulseAudioConnection> connection_;
        std::uint64_t id_ = 0;
        // Under the loop's lock.
        std::vector<pa_operation*> operations_;
    };

    // `server` is a server address such as "unix:/run/user/1000/pulse/native"; absent, the library's own
    // choice (the environment, then the user's runtime folder).
    explicit PulseAudioConnection(std::optional<std::string> server = std::nullopt,
                                  PulseAudioReconnectDelays delays = {});
    ~PulseAudioConnection();
    PulseAudioConnection(const PulseAudioConnection&) = delete;
    PulseAudioConnection& operator=(const PulseAudioConnection&) = delete;

    // Whether a connection is ready now. Any thread.
    bool isReady() const { return ready_.load(); }
    // The loop, for its lock and, off its thread with the lock held, its waits.
    PulseAudioMainLoop& loop() { return loop_; }
    // With the loop's lock held: the number of the connection that is ready, 0 while none is.
    std::uint64_t readyConnection() const { return readyConnection_; }
    // Off the loop's thread, without its lock: connects now when no connection is ready or being made, in
    // place of the back-off's next try. The number of the connection whose outcome (ready or lost) tells
    // whether the server answers; 0 when the loop could not start.
    std::uint64_t connectNow();

private:
    enum class Phase { connecting, ready, absent };

    static void stateChanged(pa_context* context, void* connection);
    static void subscribed(pa_context* context, int success, void* connection);
    static void eventReceived(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                              void* connection);
    static void reconnectDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* connection);
    static void socketAppeared(void* connection);

    // The first user's: starts the loop and the first connection.
    void startOnce();
    // With the loop's lock held: closes the last context and opens a new one.
    void open();
    // With the loop's lock held: opens a new connection now when one waits for the back-off.
    void openWhenWaiting();
    // With the loop's lock held: tells the users, once per connection, and tries again later.
    void lost();
    // With the loop's lock held (or before the loop runs): the phase, and `event` to every user.
    void publish(Phase phase, const PulseAudioConnectionEvent& event);
    std::uint64_t add(Listener listener);
    void remove(std::uint64_t id);

    std::optional<std::string> server_;
    PulseAudioMainLoop loop_;
    // Under the loop's lock; destroyed before the loop, whose event it frees.
    PulseAudioSocketWatch sockets_;
    std::once_flag started_;
    std::atomic<bool> ready_ = false;

    // Under the loop's lock.
    pa_context* context_ = nullptr;
    std::uint64_t opened_ = 0;
    std::uint64_t readyConnection_ = 0;
    bool lostReported_ = false;
    bool outageLogged_ = false;
    PulseAudioReconnectBackoff backoff_;

    // The users and the state they hear first; taken after the loop's lock where both are held.
    std::mutex usersMutex_;
    Phase phase_ = Phase::connecting;
    PulseAudioConnectionEvent last_;
    std::uint64_t nextId_ = 0;
    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
};

// A user of the connection whose state lives on the main executor (relayConnectionEvents hands the
// events to it there).
class PulseAudioConnectionUser {
public:
    virtual void connectionReady(std::uint64_t connection, std::optional<std::int32_t> subscriptionFailure) = 0;
    virtual void connectionLost() = 0;
    virtual void serverEvent(std::uint64_t connection, pa_subscription_event_type_t type, std::uint32_t index) = 0;

protected:
    PulseAudioConnectionUser() = default;
    ~PulseAudioConnectionUser() = default;
    PulseAudioConnectionUser(const PulseAudioConnectionUser&) = default;
    PulseAudioConnectionUser& operator=(const PulseAudioConnectionUser&) = default;
};

// The listener of a user on `executor`: it posts each event there, where it reaches the user while the
// user exists.
template <typename User>
PulseAudioConnection::Listener relayConnectionEvents(std::shared_ptr<Executor> executor, WeakReference<User> user) {
    return [executor = std::move(executor), user = std::move(user)](const PulseAudioConnectionEvent& event) {
        executor->post([user, event] {
            PulseAudioConnectionUser* const alive = user.get();
            if (alive == nullptr) return;
            switch (event.kind) {
            case PulseAudioConnectionEvent::Kind::ready:
                alive->connectionReady(event.connection, event.subscriptionFailure);
                break;
            case PulseAudioConnectionEvent::Kind::lost:
                alive->connectionLost();
                break;
            case PulseAudioConnectionEvent::Kind::serverEvent:
                alive->serverEvent(event.connection, event.type, event.index);
                break;
            }
        });
    };
}

}  // namespace nimbrel
