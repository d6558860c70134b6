#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glib.h>

#include "core/time/ContinuousTimeSource.h"
#include "core/time/Duration.h"
#include "core/time/MonotonicInstant.h"
#include "platform/eds/EdsReconnectPause.h"
#include "platform/eds/GLibTimeout.h"

namespace nimbrel {

// One calendar's or task list's connection to the store's calendar factory, and what follows when it
// ends: how far it is connected, the requests it waits for the answers to, how many times in a row it
// ended, why the calendar could not be read, and its pause before it is connected again. A connection that ended (its
// backend, its factory or its registry left, or its service left a request unanswered) is no failure while it has ended
// at most `maximumEndsBeforeRead` times since its view last passed on all it held: connecting starts the
// service again. At the next end it is unreadable, and any other failure makes it unreadable at once;
// either way it is connected again after its pause, which doubles with each end or failure in a row. Once
// its view has passed on all it held the failure goes; once it has stayed up `recoveredAfter` since then,
// it has recovered: at its next end the count of ends in a row and the pause start over. Each calendar and
// task list has its own: nothing of another's touches it. The calendar session does what it answers, on
// its thread, and its pause is waited out on the session's context.
class EdsCalendarConnection {
public:
    static constexpr unsigned maximumEndsBeforeRead = 2;
    // A backend that dies of what it was asked (a read, a sync, a change) dies within seconds of its view
    // passing on all it held; one that stayed up half a minute since has recovered. So a calendar whose
    // backend keeps dying however well it is read is connected again at most about twice a minute, with
    // its pause growing while it dies sooner.
    static constexpr Duration recoveredAfter = Duration::seconds(30);

    enum class Stage {
        // Without a client: to be connected again after its pause, or when the factory comes back.
        waiting,
        // Its client asked for.
        connecting,
        // Its client held, no view asked for (an event calendar while no window is followed).
        connected,
        // Its view asked for, or passing on what it held.
        viewing,
        // Its view has passed on all it held.
        read,
    };

    // What follows an end or a failure: the pause before it is connected again, and how many times in a
    // row it has ended.
    struct Retry {
        unsigned pauseMs;
        unsigned endsInARow;
    };

    Stage stage() const { return stage_; }
    // Why it could not be read, until its view has passed on all it held.
    const std::optional<std::string>& failure() const { return failure_; }
    // Being connected or read, or waiting to be connected again after its connection ended.
    bool reading() const;
    // Whether the factory coming on the bus connects it at once: it waits after one end in a row at most,
    // and no failure.
    bool connectsWhenFactoryAppears() const;

    // Its client is asked for by the request numbered `request`: no pause is waited out from now on, and no
    // sync's answer awaited.
    void connect(std::uint64_t request);
    // Whether the answer to the request numbered `request` is the one for the client, or the view, it waits for.
    bool awaitsClient(std::uint64_t request) const;
    bool awaitsView(std::uint64_t request) const;
    void clientHeld();
    // Its view is asked for by the request numbered `request`.
    void openView(std::uint64_t request);
    void viewClosed();
    // Its view has passed on all it held, at `now` on the continuous clock.
    void viewRead(MonotonicInstant now = ContinuousTimeSource::readClock());
    // A sync of its calendar's copy of a server's is asked for by the request numbered `request`; whether
    // the answer to `request` is the one it waits for; that answer came.
    void syncAsked(std::uint64_t request) { syncRequest_ = request; }
    bool awaitsSync(std::uint64_t request) const { return syncRequest_ != 0 && syncRequest_ == request; }
    void syncAnswered() { syncRequest_ = 0; }
    // The objects of its event calendar that occur where occurrences were left out for the bound are asked
    // for by the request numbered `request`, while its view stays; whether the answer to `request` is the
    // one it waits for; that answer came. A view closed, or an end, awaits it no more.
    void leftOutAsked(std::uint64_t request) { leftOutRequest_ = request; }
    bool awaitsLeftOut(std::uint64_t request) const { return leftOutRequest_ != 0 && leftOutRequest_ == request; }
    void leftOutAnswered() { leftOutRequest_ = 0; }
    // It ended (`serviceLeft`), or failed, for `reason` at `now`: it holds no client from now on, and awaits
    // no sync's answer.
    Retry end(std::string reason, bool serviceLeft, MonotonicInstant now = ContinuousTimeSource::readClock());
    // Runs `connectAgain` on `context` once its pause of `pauseMs` has passed, unless it is connected before.
    void waitOut(GMainContext* context, unsigned pauseMs, std::function<void()> connectAgain);
    // Whether its pause after an end or a failure has yet to pass.
    bool waitsOutPause() const { return pauseWait_.waiting(); }

private:
    Stage stage_ = Stage::waiting;
    // The request for its client or view that it waits for, the one for a sync and the one for what its
    // view left out; 0 for none.
    std::uint64_t request_ = 0;
    std::uint64_t syncRequest_ = 0;
    std::uint64_t leftOutRequest_ = 0;
    // Ends since it last recovered, and since its view last passed on all it held.
    unsigned endsInARow_ = 0;
    unsigned endsBeforeRead_ = 0;
    // When its view first passed on all it held since it was last connected; none while it has not.
    std::optional<MonotonicInstant> upSince_;
    std::optional<std::string> failure_;
    EdsReconnectPause pause_;
    GLibTimeout pauseWait_;
};

}  // namespace nimbrel
