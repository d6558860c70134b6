/*
 * Carries a launch to its outcome as a state machine looked at on a timer. The state is the
 * current wait and its deadline: a repeating task calls the step, which acts once the awaited
 * thing has come or the time is up. Each action sets a new wait or leaves none, which ends the
 * task. The lock wait leads to the check of the copies, and its verdict to an outcome, to a wait
 * for copies to end, or back to the lock.
 */
#include "app/shell/SingleInstanceLaunch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/shell/BuildNumber.h"
#include "app/shell/InstanceProtocol.h"
#include "app/shell/SingleInstanceCoordinator.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

// The pause between two looks. Deadlines are compared only at a look, so a wait can outlast its
// timeout by about one turn.
const Duration turn = Duration::milliseconds(50);

// Has no full stop, because the callers continue the sentence with what happens next.
std::string alreadyRunning(pid_t process) {
    return "Nimbrel is already running (process " + std::to_string(process) + ")";
}

std::string seconds(std::int64_t count) {
    return std::to_string(count) + " s";
}

// Says `what` on standard error, as the program's own line.
void say(const std::string& what) {
    std::fprintf(stderr, "nimbrel: %s\n", what.c_str());
}

// What a launch that ends beside a process that does not go on says.
std::string stoppedOrHeld(const std::string& what) {
    return what +
           ": it may be stopped (Ctrl+Z) or held by a debugger. This launch ends; let it go on, or end it, "
           "and launch again.";
}

}  // namespace

SingleInstanceLaunch::SingleInstanceLaunch(std::filesystem::path directory, TimeSource& clock,
                                           RequestedPlay requestedPlay, Outcome outcome)
    : directory_(std::move(directory)), clock_(clock), requestedPlay_(requestedPlay), outcome_(std::move(outcome)) {}

// The task starts only when there is a lock to wait for; otherwise the outcome has already been
// given. It holds a weak reference, so it does not keep the launch alive.
void SingleInstanceLaunch::begin() {
    if (waitForTheLock()) {
        turns_ = spawn(turns(lifetime_.weak(), clock_));
    }
}

// Also the way to start over: called from within a step, it only sets the wait, and the task
// already running picks it up at its next look. Callers that start over have cleared the wait
// first, so a false return there leaves nothing to wait for and the task ends.
bool SingleInstanceLaunch::waitForTheLock() {
    const QString folder = AppLogger::privateValue(QString::fromStdString(directory_.string()));
    if (!InstanceProtocol::preparePrivateDirectory(directory_)) {
        AppLogger::app().error(
            QStringLiteral("instance folder %1 is not private; single-instance rule skipped").arg(folder));
        outcome_.proceed();
        return false;
    }
    lock_ = FileLock::open(InstanceProtocol::launchLockPath(directory_));
    if (!lock_) {
        AppLogger::app().error(
            QStringLiteral("launch lock in %1 cannot be opened; single-instance rule skipped").arg(folder));
        outcome_.proceed();
        return false;
    }
    waitFor(Wait::lock, launchLockTimeout);
    // Each wait for the lock may be told of once, a repeated one included.
    toldOfTheWait_ = false;
    return true;
}

// Where the lock was kept through the hand-over, it must stay held until the socket can be found:
// let go earlier, another launch could check the folder, find no copy and run as well.
void SingleInstanceLaunch::listening() {
    lock_.reset();
}

Task SingleInstanceLaunch::turns(WeakReference<SingleInstanceLaunch> owner, TimeSource& clock) {
    // The owner is looked up again after each sleep, because the launch may be destroyed
    // meanwhile; the pointer from before the sleep is not used after it. The first look comes
    // before the first sleep, so a free lock costs no delay.
    for (SingleInstanceLaunch* launch = owner.get(); launch && launch->step(); launch = owner.get()) {
        co_await clock.sleepFor(turn);
    }
}

void SingleInstanceLaunch::waitFor(Wait wait, Duration timeout) {
    wait_ = wait;
    deadline_ = clock_.now() + timeout;
}

bool SingleInstanceLaunch::step() {
    // Lateness is read once and weighed together with the condition: a lock taken at the last look
    // counts as taken, and copies that have ended by then count as ended.
    const bool late = clock_.now() >= deadline_;
    switch (wait_) {
    case Wait::nothing:
        return false;
    case Wait::lock: {
        const bool taken = lock_->tryLock();
        if (taken || late) {
            checkCopies(taken);
        } else if (!std::exchange(toldOfTheWait_, true)) {
            say("Another launch of Nimbrel is under way; waiting up to " + seconds(launchLockTimeout.wholeSeconds()) +
                " for it to finish.");
        }
        break;
    }
    case Wait::olderCopiesEnd:
    case Wait::endingCopyEnds: {
        // One deadline covers the whole list, and a single copy that still runs keeps the wait
        // going.
        const bool ended = std::ranges::all_of(awaited_, [](const auto& copy) { return copy->isTerminated(); });
        if (ended || late) {
            theAwaitedCopiesEnded(ended);
        }
        break;
    }
    }
    // Read after the handlers, which may have changed it: from the lock to older copies that end,
    // the task goes on; after an outcome it stops.
    return wait_ != Wait::nothing;
}

// Without the lock the rule still holds against every copy that already listens; only a launch that
// checks meanwhile, or that is stopped while it holds the lock, may be missed, so this copy does not run.
void SingleInstanceLaunch::checkCopies(bool underLock) {
    // Cleared before the verdict is acted on, so that a branch that sets no new wait ends the
    // task.
    wait_ = Wait::nothing;
    if (!underLock) {
        AppLogger::app().error(
            QStringLiteral("launch lock held by another launch for %1 s; single-instance rule applied without it")
                .arg(launchLockTimeout.wholeSeconds()));
    }
    auto verdict = SingleInstanceCoordinator::check(directory_, InstanceProtocol::ownBuild(),
                                                    requestedPlay_ != RequestedPlay::none);
    // Only a copy that may go on to run needs the lock any longer. The other verdicts let it go
    // before they quit, ask or start over, so that waiting launches can take it.
    if (verdict.kind != SingleInstanceVerdict::Kind::proceed) {
        lock_.reset();
    }
    switch (verdict.kind) {
    case SingleInstanceVerdict::Kind::proceed:
        // Tested before the older copies are asked to quit, so a launch without the lock asks none
        // of them to end.
        if (!underLock) {
            quit(QStringLiteral("no copy runs to yield to; ending rather than run beside the launch that holds the "
                                "lock"),
                 stoppedOrHeld("Another launch of Nimbrel has been under way for " +
                               seconds(launchLockTimeout.wholeSeconds()) + " without finishing"),
                 alreadyRunningStatus);
            return;
        }
        if (verdict.older.empty()) {
            outcome_.proceed();
            return;
        }
        // All are asked before the wait begins, so they end side by side within the one timeout.
        for (const auto& copy : verdict.older) {
            copy->requestTermination();
        }
        AppLogger::app().notice(QStringLiteral("newer Nimbrel build=%1 requested older instance termination")
                                    .arg(BuildNumber::parse(InstanceProtocol::ownBuild().toStdString())));
        // The copies are kept because each look asks them whether they have ended.
        awaited_ = std::move(verdict.older);
        waitFor(Wait::olderCopiesEnd, handOverTimeout);
        return;
    case SingleInstanceVerdict::Kind::yield:
        askToComeForward(std::move(verdict));
        return;
    case SingleInstanceVerdict::Kind::standAside:
        quit(QStringLiteral("standing aside for existing Nimbrel instance build=%1, which is left as it is")
                 .arg(verdict.build),
             alreadyRunning(verdict.runningCopy) + "; quit it to play the " +
                 (requestedPlay_ == RequestedPlay::demo ? "demo" : "scenario") +
                 " here: the two would share the island's place, the hot key and the tray. The running copy is left "
                 "as it is.",
             alreadyRunningStatus);
        return;
    case SingleInstanceVerdict::Kind::gone:
        checkAgainWithout(verdict.runningCopy);
        return;
    case SingleInstanceVerdict::Kind::unanswered:
        quit(QStringLiteral("existing Nimbrel instance (process %1) does not answer; not known to be older, it is "
                            "asked nothing")
                 .arg(verdict.runningCopy),
             stoppedOrHeld(alreadyRunning(verdict.runningCopy) + " but does not answer"), alreadyRunningStatus);
        return;
    }
}

// Asked with the lock let go: copies launched while that copy starts all wait for its answer together.
void SingleInstanceLaunch::askToComeForward(SingleInstanceVerdict verdict) {
    AppLogger::app().notice(
        QStringLiteral("asking existing Nimbrel instance build=%1 to come forward").arg(verdict.build));
    const RunningCopy::ActivationAnswer answer = verdict.newest->activate([&] {
        say(alreadyRunning(verdict.runningCopy) + " and is asked to show its Settings window; waiting up to " +
            seconds(RunningCopy::activationPatience.count()) + " for its answer.");
    });
    const QString yielding = QStringLiteral("yielding to existing Nimbrel instance build=%1").arg(verdict.build);
    switch (answer) {
    case RunningCopy::ActivationAnswer::activated:
        // Status 0, unlike the other ways to quit beside a running copy: here the request to come
        // forward was made, which is what the launch was for.
        quit(yielding, alreadyRunning(verdict.runningCopy) + " and has shown its Settings window.", 0);
        return;
    // A copy that starts, or whose main thread is held, for longer than the patience still holds the
    // request, and serves it once it goes on.
    case RunningCopy::ActivationAnswer::none:
        quit(yielding,
             alreadyRunning(verdict.runningCopy) + " and was asked to show its Settings window, but has not answered " +
                 "within " + seconds(RunningCopy::activationPatience.count()) +
                 " that it has: it may be busy, stopped (Ctrl+Z) or held by a debugger.",
             0);
        return;
    case RunningCopy::ActivationAnswer::ending:
        AppLogger::app().notice(
            QStringLiteral("existing Nimbrel instance build=%1 is ending; waiting for its end").arg(verdict.build));
        // The lock is not held during this wait; it is opened and taken afresh once the copy has
        // ended.
        awaited_.clear();
        awaited_.push_back(std::move(verdict.newest));
        // Kept apart from the copy itself, because the list is emptied before a timeout is
        // reported with this number.
        endingCopy_ = verdict.runningCopy;
        waitFor(Wait::endingCopyEnds, handOverTimeout);
        return;
    case RunningCopy::ActivationAnswer::gone:
        checkAgainWithout(verdict.runningCopy);
        return;
    }
}

// Whatever it was asked, a copy that went before its answer runs no more: its socket, where it is left,
// refuses the next check's connection and is removed, and this copy may be the one that runs.
void SingleInstanceLaunch::checkAgainWithout(pid_t goneCopy) {
    AppLogger::app().notice(
        QStringLiteral("existing Nimbrel instance (process %1) closed the connection unanswered; checking again")
            .arg(goneCopy));
    waitForTheLock();
}

// Ends either kind of wait. The kind is taken out and cleared in one step: the branches below
// still need it, while an outcome must leave no wait behind.
void SingleInstanceLaunch::theAwaitedCopiesEnded(bool ended) {
    const Wait waited = std::exchange(wait_, Wait::nothing);
    awaited_.clear();
    if (waited == Wait::olderCopiesEnd) {
        // A copy that stays after it was asked to quit is older: this one runs, as the newest build.
        if (!ended) {
            AppLogger::app().notice(QStringLiteral("other instance did not exit within takeover timeout"));
        }
        // The lock is still held here, and goes once this copy listens.
        outcome_.proceed();
        return;
    }
    if (!ended) {
        quit(QStringLiteral("existing Nimbrel instance (process %1) is ending but did not end within %2 s")
                 .arg(endingCopy_)
                 .arg(handOverTimeout.wholeSeconds()),
             stoppedOrHeld("Nimbrel (process " + std::to_string(endingCopy_) + ") is ending but has not ended within " +
                           seconds(handOverTimeout.wholeSeconds())),
             alreadyRunningStatus);
        return;
    }
    // The rule again, with the copies that run now.
    waitForTheLock();
}

// The lock goes before the outcome is reported, so another launch can take it at its next look
// without waiting for this process to end.
void SingleInstanceLaunch::quit(const QString& logged, const std::string& said, int status) {
    wait_ = Wait::nothing;
    lock_.reset();
    AppLogger::app().notice(logged);
    say(said);
    outcome_.quit(status);
}

}  // namespace nimbrel
