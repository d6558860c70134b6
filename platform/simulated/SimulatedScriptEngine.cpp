/*
 * Answers scripts for the music players and the to-do application from the simulated system,
 * without running any script. Compiling recognises the text as a known program; executing that
 * program passes a series of checks (fixed answer, guard, running application, injected failures)
 * and then reads a reply from a snapshot of the state or changes the live state in an update.
 * Results are reply text, data or an error number. A player set to hang blocks the calling thread,
 * while the sleep that ends the wait runs on the time source's executor.
 */
#include "platform/simulated/SimulatedScriptEngine.h"

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "core/concurrency/Task.h"
#include "platform/simulated/MediaReplyJoiner.h"
#include "platform/simulated/MediaReplyTokens.h"
#include "platform/simulated/ScriptRunError.h"
#include "platform/simulated/SimulatedScriptProgram.h"

namespace nimbrel {

namespace {

using Operation = SimulatedScriptProgram::Operation;
using Player = SimulatedScriptProgram::Player;
using Playback = SimulatedPlayerState::Playback;

// The ids under which the applications section lists running applications; execute and quitIfAsked
// both look them up there.
std::string_view applicationID(Player player) {
    switch (player) {
    case Player::spotify:
        return "com.spotify.Client";
    case Player::toDoApplication:
        return "org.gnome.Todo";
    case Player::music:
        break;
    }
    return "org.gnome.Music";
}

// The open to-dos of the Today list in the reply format of the Today script.
std::string todayReply(const SimulatedToDoState& toDoApplication) {
    // Byte 0x1f separates the fields and 0x1e ends each to-do. An open one titled Milk with id 7,
    // no due time, list Home and no tags gives the fields Milk, 7, none, Home and an empty one.
    // With nothing open the reply is empty.
    std::string reply;
    for (const SimulatedToDo& toDo : toDoApplication.toDos) {
        if (toDo.completed) {
            continue;
        }
        const std::string due = toDo.dueInSeconds ? std::to_string(*toDo.dueInSeconds) : "none";
        reply += toDo.title + '\x1f' + toDo.id + '\x1f' + due + '\x1f' + toDo.listName + '\x1f' + toDo.tags + '\x1e';
    }
    return reply;
}

// Answers a script sent to the to-do application.
ScriptExecution toDoAnswer(SimulatedSystem& system, const SimulatedScriptProgram& program) {
    // A copy, good for the checks and the list; completing a to-do below has to go through update
    // to reach the live state.
    const SimulatedToDoState toDoApplication = system.state().toDoApplication;
    if (toDoApplication.automationDenied) {
        return ScriptFailure{.errorNumber = ScriptRunError::automationDeniedNumber};
    }
    if (toDoApplication.fails) {
        return ScriptFailure{.errorNumber = -1};
    }
    if (program.operation == Operation::todayToDos) {
        const std::string reply = todayReply(toDoApplication);
        return ScriptReply{.text = reply, .data = reply};
    }
    bool found = false;
    system.update([&](SimulatedSystemState& state) {
        for (SimulatedToDo& toDo : state.toDoApplication.toDos) {
            // A to-do that is already completed still counts as found, so completing it again
            // succeeds. Only an unknown id fails.
            if (toDo.id == program.answer) {
                toDo.completed = true;
                found = true;
            }
        }
    });
    return found ? ScriptExecution(ScriptReply{})
                 : ScriptExecution(ScriptFailure{.errorNumber = SimulatedScriptEngine::noSuchObjectNumber});
}

// Returns a reference into `state`, so inside an update it must not be kept beyond the callback.
SimulatedPlayerState& playerIn(SimulatedSystemState& state, Player player) {
    return player == Player::spotify ? state.players.spotify : state.players.music;
}

ScriptReply textReply(std::string text) {
    return ScriptReply{.text = text, .data = text};
}

ScriptFailure failure(std::int64_t number) {
    return ScriptFailure{.errorNumber = number};
}

// A real number as the scripting engine writes it: the shortest text that reads back the same.
std::string numberText(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 suffice and the conversion
    // cannot run out of room. 2.5 gives 2.5 and 180.0 gives 180.
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

// Three outcomes: an absent flag becomes an empty field, distinct from false.
std::string flagText(std::optional<bool> flag) {
    return flag ? (*flag ? "true" : "false") : "";
}

// How the sleeping task tells the blocked thread that the time-out has passed.
struct TimeOutSignal {
    std::mutex mutex;
    std::condition_variable_any passed;
    bool reached = false;
};

// The coroutine shares ownership of the signal, since a waiter that was stopped early may be gone
// when the sleep ends.
Task signalAfter(TimeSource& time, Duration timeOut, std::shared_ptr<TimeOutSignal> signal) {
    co_await time.sleepFor(timeOut);
    {
        // Set under the mutex so that the waiter cannot test the flag, miss the notification and
        // then sleep on.
        const std::lock_guard lock(signal->mutex);
        signal->reached = true;
    }
    signal->passed.notify_all();
}

// Blocks the calling thread until `time` has slept `seconds`, or until `stop` is requested: the time
// source's wakes may come through a main loop that no longer turns (the program is ending). The sleep
// is started and cancelled on `timeExecutor`, the time source's own thread; the sleep's handle lives
// only in work posted there, so it goes there too when that work is dropped unrun.
void waitOn(TimeSource& time, Executor& timeExecutor, int seconds, const std::stop_token& stop) {
    const auto signal = std::make_shared<TimeOutSignal>();
    const auto sleeping = std::make_shared<TaskHandle>();
    timeExecutor.post([&time, seconds, signal, sleeping] {
        *sleeping = spawn(signalAfter(time, Duration::seconds(seconds), signal));
    });
    {
        // The predicate covers a time-out that passed before the wait began and spurious wakes.
        // The result is ignored because the caller reports a time-out either way. The time
        // executor must be free to run the sleep while this thread is blocked.
        std::unique_lock lock(signal->mutex);
        signal->passed.wait(lock, stop, [&signal] { return signal->reached; });
    }
    // A wait that ended early leaves no sleeper behind.
    timeExecutor.post([sleeping] { *sleeping = TaskHandle(); });
}

ScriptExecution metadata(const SimulatedPlayerState& player, Player which) {
    // Checked before the track, so a stopped player replies as stopped even when its track index
    // is out of range.
    if (player.playback == Playback::stopped) {
        return textReply(std::string(MediaReplyTokens::stopped));
    }
    const SimulatedTrack* track = player.current();
    if (!track) {
        return failure(SimulatedScriptEngine::noSuchObjectNumber);
    }
    // The reply knows only playing and paused. Fast forwarding and rewinding count as playing for
    // music but as paused for the streaming player.
    const bool paused = player.playback == Playback::paused ||
                        (which == Player::spotify && player.playback != Playback::playing);
    // These five fields are common to both players; the ones after them differ in order and
    // meaning, so the reader of the reply must know which player it asked.
    std::vector<std::string> fields{paused ? "paused" : "playing", track->name, track->artist, track->album,
                                    numberText(player.positionSeconds)};
    if (which == Player::music) {
        fields.push_back(numberText(track->durationSeconds));
        fields.push_back(track->id);
        fields.push_back(flagText(player.shuffle));
        fields.push_back(flagText(track->favorited));
    } else {
        // This player gives its duration in whole milliseconds, where music gives seconds: 215.5
        // becomes 215500.
        fields.push_back(numberText(std::round(track->durationSeconds * 1000)));
        fields.push_back(track->id);
        fields.push_back(track->artworkURL);
        fields.push_back(flagText(player.shuffle));
    }
    return textReply(joinMediaReply(fields));
}

// Carries out a command on `player`; an error number when it cannot, else its reply text.
std::variant<std::string, std::int64_t> command(SimulatedPlayerState& player, const SimulatedScriptProgram& program) {
    const std::string performed(MediaReplyTokens::commandPerformed);
    const auto count = player.tracks.size();
    switch (program.operation) {
    case Operation::playPause:
        // Paused resumes, and stopped starts if there is a current track. Playing, fast forwarding
        // and rewinding pause. A stopped player without a track stays stopped, yet the command
        // still counts as performed.
        if (player.playback == Playback::paused || (player.playback == Playback::stopped && player.current())) {
            player.playback = Playback::playing;
        } else if (player.playback != Playback::stopped) {
            player.playback = Playback::paused;
        }
        return performed;
    case Operation::nextTrack:
    case Operation::previousTrack:
        // Without tracks the remainder below would divide by zero, so nothing moves.
        if (count > 0) {
            // Going back is count - 1 steps forward, which keeps the unsigned index from dropping
            // below zero: with 3 tracks, previous from 0 gives (0 + 2) % 3 = 2. The inner
            // remainder first brings a stray index into range, so next from 7 gives (1 + 1) % 3 =
            // 2.
            const auto step = program.operation == Operation::nextTrack ? 1 : count - 1;
            player.currentTrack = (player.currentTrack % count + step) % count;
            player.positionSeconds = 0;
        }
        return performed;
    case Operation::shuffle:
        // For the streaming player an absent shuffle value means shuffling is not allowed, and it
        // stays absent. Music takes the new value even when it had none.
        if (program.player == Player::spotify && !player.shuffle) {
            return std::string(MediaReplyTokens::unsupported);
        }
        player.shuffle = program.flag;
        return performed;
    case Operation::favorite:
        if (player.currentTrack >= count) {
            // Returned as the number alternative of the variant, which runCommand turns into a
            // failure.
            return SimulatedScriptEngine::noSuchObjectNumber;
        }
        player.tracks[player.currentTrack].favorited = program.flag;
        return performed;
    case Operation::seek:
        player.positionSeconds = static_cast<double>(program.position);
        return performed;
    // The first three are answered by execute before it reaches a command, and a program for the
    // to-do application does not get here.
    case Operation::answer:
    case Operation::metadata:
    case Operation::artwork:
    case Operation::todayToDos:
    case Operation::completeToDo:
        break;
    }
    return performed;
}

// Keeps the recognised program but no state: each execution looks at the system afresh, so the
// same script can succeed once and fail the next time.
class SimulatedCompiledScript final : public CompiledScript {
public:
    SimulatedCompiledScript(SimulatedSystem& system, TimeSource& time, std::shared_ptr<Executor> timeExecutor,
                            SimulatedScriptProgram program)
        : system_(system), time_(time), timeExecutor_(std::move(timeExecutor)), program_(std::move(program)) {}

    // The order of the checks decides which answer wins. A fixed answer needs no application; a
    // guard's reply comes before the not-running error; a denied player fails at once even if it
    // is also set to hang.
    ScriptExecution execute(const std::stop_token& stop) override {
        if (program_.operation == Operation::answer) {
            return textReply(program_.answer);
        }
        // The to-do application has no player state; playerIn would pick music for it.
        if (program_.player != Player::toDoApplication) {
            quitIfAsked();
        }
        // Taken after the quit, so that a player that has just quit is already seen as not
        // running. The remaining checks and the metadata and artwork replies use this one
        // snapshot.
        const SimulatedSystemState state = system_.state();
        if (program_.guard && !state.applications.isRunning(program_.guard->applicationID)) {
            return textReply(program_.guard->missingReply);
        }
        if (!state.applications.isRunning(std::string(applicationID(program_.player)))) {
            return failure(SimulatedScriptEngine::notRunningNumber);
        }
        if (program_.player == Player::toDoApplication) {
            return toDoAnswer(system_, program_);
        }
        const SimulatedPlayerState& player = program_.player == Player::spotify ? state.players.spotify
                                                                                : state.players.music;
        if (player.automationDenied) {
            return failure(ScriptRunError::automationDeniedNumber);
        }
        if (player.hangs) {
            // Returns at the program's time-out or as soon as a stop is requested; both end in the
            // timed-out error.
            waitOn(time_, *timeExecutor_, program_.timeoutSeconds, stop);
            return failure(SimulatedScriptEngine::timedOutNumber);
        }
        switch (program_.operation) {
        case Operation::metadata:
            return metadata(player, program_.player);
        case Operation::artwork: {
            // No current track gives empty data and not an error, the same as a track without
            // artwork, whereas metadata fails in that case.
            const SimulatedTrack* track = player.current();
            return ScriptReply{.text = std::nullopt, .data = track ? track->artworkData : std::string()};
        }
        default:
            return runCommand();
        }
    }

private:
    // A player asked to quit before its next script stops running now (once).
    void quitIfAsked() {
        // One update clears the request and takes the application off the running list, so the two
        // change together.
        system_.update([&](SimulatedSystemState& state) {
            SimulatedPlayerState& player = playerIn(state, program_.player);
            if (!player.quitsBeforeNextScript) {
                return;
            }
            // Cleared so that a player started again later does not quit a second time.
            player.quitsBeforeNextScript = false;
            auto& applications = state.applications;
            std::erase(applications.running, std::string(applicationID(program_.player)));
            // Another application in front keeps its place.
            if (applications.frontmost == applicationID(program_.player)) {
                applications.frontmost.reset();
            }
        });
    }

    // Works on the live player inside the update, not on the snapshot execute took, and carries
    // the outcome out of the callback to build the reply afterwards.
    ScriptExecution runCommand() {
        std::variant<std::string, std::int64_t> outcome;
        system_.update(
            [&](SimulatedSystemState& state) { outcome = command(playerIn(state, program_.player), program_); });
        if (const auto* number = std::get_if<std::int64_t>(&outcome)) {
            return failure(*number);
        }
        return textReply(std::get<std::string>(outcome));
    }

    SimulatedSystem& system_;
    TimeSource& time_;
    std::shared_ptr<Executor> timeExecutor_;
    SimulatedScriptProgram program_;
};

}  // namespace

// The system and the time source are held by reference and handed on to each compiled script, so
// both must outlive the engine and its scripts. The executor is shared.
SimulatedScriptEngine::SimulatedScriptEngine(SimulatedSystem& system, TimeSource& time,
                                             std::shared_ptr<Executor> timeExecutor)
    : system_(system), time_(time), timeExecutor_(std::move(timeExecutor)) {}

// Text that is not a known program yields null here, so unknown scripts fail at compiling and do
// not reach execution.
std::unique_ptr<CompiledScript> SimulatedScriptEngine::compile(std::string_view text) {
    auto program = SimulatedScriptProgram::recognise(text);
    if (!program) {
        return nullptr;
    }
    return std::make_unique<SimulatedCompiledScript>(system_, time_, timeExecutor_, std::move(*program));
}

}  // namespace nimbrel
