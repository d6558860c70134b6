#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/concurrency/Executor.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/files/FileChangeQueue.h"
#include "platform/files/FileSystemClient.h"

namespace nimbrel {

// The program's one way to change files off the main thread: one writer, shared by every owner of a
// file (the settings, the timer, the state file, the autostart entry, the lock card's report),
// that makes their changes one after another, in the order asked, on a thread that exists only while
// changes wait. Nobody waits on the disk but who asks to (`waitUntilWritten`); the program's exit waits
// for what was asked before it while the disk makes progress (`waitWhileWriting`).
//
// A write replaces the file whole through the file system client's writeAtomically, making its
// folder first when it is missing (open to the user only, as each folder it makes above it); a removal
// goes through its remove. A write, removal or `changeNewest` asked while an earlier one of the same
// file still waits, with no other change of that file asked between them, takes the earlier one's place
// (whose outcome is then never told), so the file ends as the newest change leaves it, written once. Work
// posted here runs in the same order; work given with its file is also waited for by that file's waits.
// What runs here holds no owner: it carries copies, or state shared with its owner, so that an owner may
// go while its changes wait. Ask from any thread; destroying the writer makes the changes already asked
// (a change made among them asks those that failed again, once more) and ends its thread; the retry timer
// waits no longer. The retry timer sleeps on `retryClock`, which the writer keeps as long as it lives (it
// may outlive the others that hold the clock, and still fail a change), and which wakes its sleepers on the
// thread that destroys the writer (the main thread in the program).
class BackgroundFileWriter final : public Executor, public FileChangeQueue {
public:
    // Told on the writer's thread whether the write (or removal) was made.
    using Outcome = std::function<void(bool done)>;
    // Run on the writer's thread at each try of a write: the bytes the file is to hold, or nothing to
    // leave the file as it is (the write is then done, its outcome not told).
    using Content = std::function<std::optional<std::string>()>;
    using Deadline = FileChangeQueue::Deadline;
    using Clock = SerialThreadExecutor::Clock;

    BackgroundFileWriter(std::shared_ptr<FileSystemClient> files, std::shared_ptr<TimeSource> retryClock);
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // The file system the writer changes; the owners read through it too.
    const std::shared_ptr<FileSystemClient>& files() const { return files_; }

    void write(const std::filesystem::path& file, std::string bytes, Outcome outcome = {});
    // A write or removal that, when it was not made, is asked again as a `changeRetried` change is (its
    // outcome told at each try), and that takes the place of the one of its file still waiting as `write`
    // does. A removal of a file that is not there is done.
    void writeRetried(const std::filesystem::path& file, std::string bytes, Outcome outcome = {});
    void writeRetried(const std::filesystem::path& file, Content content, Outcome outcome = {});
    void removeRetried(const std::filesystem::path& file, Outcome outcome = {});
    // Makes the file's folder when it is missing and removes the temporary files that a killed write
    // of the file left beside it: what an owner asks once, at its start.
    void tidy(const std::filesystem::path& file);
    // Other work on the file (its temporary files removed, the file set aside), in order with its writes.
    void change(const std::filesystem::path& file, std::function<void()> work) override;
    // Work on the file that, like a write, takes the place of the one asked before it while that one still
    // waits: a change that only the newest of its file's states needs (a simulated store's documents).
    void changeNewest(const std::filesystem::path& file, std::function<void()> work) override;
    // Work on the file that tells whether it made its change. One that did not (a full disk) is asked
    // again, by itself: once a change of another file was made (the disk took a write again), when the
    // retry timer comes due, and at `retryFailed`. Any later change of its file but `change` takes its
    // place, so that a change asked again never comes after a newer one of its file.
    void changeRetried(const std::filesystem::path& file, std::function<bool()> work);
    // Asks again each retried change that failed: the program's end asks it before it waits for the writes.
    void retryFailed();
    // How long the retry timer waits after a change failed, and again after each of its rounds in which one
    // failed. It runs only while a failed change waits; a round asks the failed changes again in the
    // writer's order, and each is tried only when the file system of its file has room
    // (`FileSystemClient::hasRoom`), so a disk that stays full costs a statvfs per failed file and no write.
    // Short, so that a change is made within it once the disk has room again, however long it was full.
    static constexpr Duration retryInterval = Duration::seconds(2);
    // Work of no one file.
    void post(std::function<void()> work) override;
    // Runs the work in its turn, like `post`, and returns once it ran: the start's move of the files
    // that earlier versions kept elsewhere, which every owner's first read must follow. Not on the
    // writer's thread.
    void runAndWait(std::function<void()> work);

    // Blocks until every change of the file asked before the call is made; changes of other files, and
    // those asked later, do not hold it. Not on the writer's thread.
    void waitUntilWritten(const std::filesystem::path& file);
    // False when `deadline` came first.
    bool waitUntilWritten(const std::filesystem::path& file, Deadline deadline) override;
    // Blocks until everything asked before the call is done, or `deadline` came first: false then.
    bool waitUntilWritten(Deadline deadline);
    // Blocks until everything asked before the call is done while the changes go on being made: false
    // once none ended for `stall` (a disk that does not answer), or at `deadline`.
    bool waitWhileWriting(Clock::duration stall, Deadline deadline);

    // An outcome that logs `message` at a failed write, and again only after a write succeeded; its
    // copies share that memory.
    static Outcome failureLoggedOnce(std::string message);

private:
    // The work of a change that waits and that a newer one of its file may still replace.
    using Slot = std::shared_ptr<std::function<void()>>;
    // A retried change: its work, and how many changes of its file that take the place of a failed one
    // were asked up to it.
    struct Retried {
        std::function<bool()> work;
        std::uint64_t turn = 0;
    };
    // Where the last change asked of the file stands in the thread's order; 0 when none was.
    SerialThreadExecutor::Position lastChangeOf(const std::filesystem::path& file);
    // With the lock held: posts the work in the file's order, as `change` and `changeNewest` do.
    void changeLocked(const std::filesystem::path& file, std::function<void()> work);
    void changeNewestLocked(const std::filesystem::path& file, std::function<void()> work);
    // With the lock held: a newer change of the file is asked, which takes the place of its failed one;
    // its turn.
    std::uint64_t supersede(const std::filesystem::path& file);
    // With the lock held: the work of a retried change asked now, tried only where its file's file system
    // has room when `roomFirst`.
    std::function<void()> retrying(const std::filesystem::path& file, std::function<bool()> work, bool roomFirst);
    // Asks a retried change in the order, as the file's newest change.
    void askRetried(const std::filesystem::path& file, std::function<bool()> work);
    // With the lock held: asks again every change that failed, each tried only where its file's file system
    // has room when `roomFirst`, and stops the retry timer.
    void askFailedAgain(bool roomFirst);
    // Sleeps the retry interval on the clock, then posts a round that asks the changes that failed again,
    // each where its file's file system has room.
    static Task retryAfter(BackgroundFileWriter& writer, TimeSource& clock);
    // On the writer's thread: runs the work in the slot, which no newer change may replace from then on.
    void make(const std::filesystem::path& file, const Slot& slot);
    // On the writer's thread: gives the file the bytes, its folder made first, and tells the outcome;
    // whether it was made.
    bool writeNow(const std::filesystem::path& file, const std::string& bytes, const Outcome& outcome);
    // On the writer's thread: a change of `file` was made (done) or not. One made asks again the changes
    // of other files that failed; a retried one that failed waits to be asked again, unless a newer
    // change of its file was asked meanwhile.
    void ended(const std::filesystem::path& file, bool done, Retried retried);

    std::shared_ptr<FileSystemClient> files_;
    std::mutex mutex_;
    // For each file, the change that waits and may still be replaced.
    std::map<std::filesystem::path, Slot> replaceable_;
    // For each file whose last retried change failed, that change; the retry timer runs while one waits.
    std::map<std::filesystem::path, std::function<bool()>> failed_;
    // For each file written or given a retried change, how many changes that take the place of a failed
    // one were asked.
    std::map<std::filesystem::path, std::uint64_t> turns_;
    const std::shared_ptr<TimeSource> retryClock_;
    // Set while a failed change waits; dropped once none does, and at the writer's end after the thread,
    // whose last changes may set it.
    TaskHandle retryTimer_;
    // For each file changed in this run (a handful), where its last change stands in the thread's order.
    std::map<std::filesystem::path, SerialThreadExecutor::Position> lastChange_;
    // Last, so that its end makes the changes already asked while the members above still live.
    SerialThreadExecutor thread_{SerialThreadExecutor::ThreadLife::endedWhenIdle};
};

}  // namespace nimbrel
