#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "app/shell/RunningCopy.h"
#include "app/shell/ShutdownLimits.h"
#include "app/shell/SingleInstanceVerdict.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"
#include "platform/files/FileLock.h"

namespace nimbrel {

// The single-instance rule as a launching copy applies it, on the main thread and the continuous clock,
// with the event loop running throughout (see docs/platform.md, "Single running copy").
//
// The launch lock, which one launching copy of the user holds at a time, is tried every 50 ms for at most
// `launchLockTimeout`; a launch that finds it taken says so once on standard error. Under it the copy
// checks the copies that listen (`SingleInstanceCoordinator`):
// - where none runs, it proceeds; where every other copy is older, it asks them to quit and proceeds once
//   they have ended (`handOverTimeout` at most), and it holds the lock until it listens;
// - where another copy is as new or newer, it lets the lock go, so that copies launched together ask at
//   the same time, and asks that copy to come forward: it quits once the copy has answered that it has (a
//   copy still starting answers once it has started), or once it has waited `RunningCopy::activationPatience`
//   for that answer, and says which; where that copy's end has begun, it waits for that end and starts over;
// - where a copy goes while it is asked anything (it closes the connection unanswered: it crashed, was
//   killed or ended), it starts over at once;
// - where a copy does not say its build, where a copy that is ending does not end, and where the lock
//   stays taken and no copy runs to yield to, it quits rather than run beside a copy that is stopped or
//   hung;
// - a copy asked to play the demo or a scenario stands aside for any copy that runs.
// A copy that quits says on standard error why, and which copy runs.
class SingleInstanceLaunch {
public:
    // What the command line asked this launch to play. The person's own copy (`none`; a run without a
    // display plays the demo on its own, as such a copy) follows the single-instance rule. The demo or a
    // scenario asked for leaves every running copy as it is: it would share the island's place at the top
    // of the screen, the hot key and the tray with a copy that runs, and must not end the person's copy.
    enum class RequestedPlay { none, demo, scenario };

    struct Outcome {
        // This copy runs: it listens on its socket, and then calls `listening`.
        std::function<void()> proceed;
        // This copy ends with the status, without having run.
        std::function<void(int status)> quit;
    };

    // The status of a launch that ends because another copy runs, without bringing it forward.
    static constexpr int alreadyRunningStatus = 1;
    // How long a copy that asked older ones to quit, or that was told that a copy ends, waits for their
    // ends, their last writes included.
    static constexpr Duration handOverTimeout = Duration::seconds(ShutdownLimits::handOver.count());
    // How long a launch waits for another launch to finish its check: longer than a check (a copy that
    // does not answer included) and the wait for older copies take together.
    static constexpr Duration launchLockTimeout = Duration::seconds(RunningCopy::buildPatience.count()) +
                                                  handOverTimeout + Duration::seconds(3);

    // `directory` holds the running copies' sockets and the launch lock; `clock` must outlive the launch.
    SingleInstanceLaunch(std::filesystem::path directory, TimeSource& clock, RequestedPlay requestedPlay,
                         Outcome outcome);

    // Applies the rule. An instance folder that is not private, or a lock that cannot be opened, is logged
    // and the copy proceeds without the rule.
    void begin();
    // This copy listens: later launches find it from now on, and the launch lock goes.
    void listening();

private:
    // What the launch waits for, looked at every 50 ms.
    enum class Wait { nothing, lock, olderCopiesEnd, endingCopyEnds };

    static Task turns(WeakReference<SingleInstanceLaunch> owner, TimeSource& clock);
    // Opens the launch lock and waits for it; false when the copy proceeded without the rule.
    bool waitForTheLock();
    // Looks at what the launch waits for and acts once it has come or its time is up; false once the
    // launch has its outcome.
    bool step();
    void waitFor(Wait wait, Duration timeout);
    void checkCopies(bool underLock);
    void askToComeForward(SingleInstanceVerdict verdict);
    // Applies the rule again, at the next look at the lock, after `goneCopy` went while it was asked.
    void checkAgainWithout(pid_t goneCopy);
    void theAwaitedCopiesEnded(bool ended);
    // Ends this launch: logs `logged`, says `said` on standard error, and quits with the status.
    void quit(const QString& logged, const std::string& said, int status);

    const std::filesystem::path directory_;
    TimeSource& clock_;
    const RequestedPlay requestedPlay_;
    const Outcome outcome_;
    std::optional<FileLock> lock_;
    Wait wait_ = Wait::nothing;
    MonotonicInstant deadline_;
    // This wait for the lock has been told of on standard error.
    bool toldOfTheWait_ = false;
    // The copies whose ends the launch waits for, and the process of the one that is ending.
    std::vector<std::unique_ptr<RunningCopy>> awaited_;
    pid_t endingCopy_ = 0;
    TaskHandle turns_;
    LifetimeGuard<SingleInstanceLaunch> lifetime_{this, "SingleInstanceLaunch"};
};

}  // namespace nimbrel
