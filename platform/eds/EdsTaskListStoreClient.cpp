/*
 * Answers reads of the task lists from the snapshot that the shared connection holds. A read is
 * queued, and the queue is emptied when that snapshot is settled, either at once or when the
 * connection reports a change. Each report also retries telling the session to follow the lists,
 * which fails until a session runs. Answers are posted to the main executor, so they arrive in a
 * later turn.
 */
#include "platform/eds/EdsTaskListStoreClient.h"

#include <string_view>
#include <utility>

#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

EdsTaskListStoreClient::EdsTaskListStoreClient(std::shared_ptr<EdsCalendarStoreConnection> connection)
    : connection_(std::move(connection)), snapshots_(connection_->observeTaskLists([this] {
          followTasks();
          answerSettledReads();
      })) {}

// The posted answers own their callbacks and do not refer to the client, so they can run after it
// is gone.
EdsTaskListStoreClient::~EdsTaskListStoreClient() {
    answerReads(std::nullopt);
}

bool EdsTaskListStoreClient::isAvailable() const {
    return !held().availability.unavailableDetail;
}

bool EdsTaskListStoreClient::isSettled() const {
    return held().availability.answered && (held().availability.unavailableDetail || !held().reading);
}

void EdsTaskListStoreClient::readTasks(std::function<void(Tasks)> answer) {
    wanted_ = true;
    connection_->open();
    followTasks();
    // Queued before the check below, so that a snapshot already settled answers this read too; no
    // later change need come to do it.
    reads_.push_back(std::move(answer));
    answerSettledReads();
}

// The session follows the lists once told to, from the first read on: as soon as it runs.
void EdsTaskListStoreClient::followTasks() {
    if (wanted_ && !followed_) {
        // Stays false when the session did not take the work, so the next read or snapshot tries
        // again; once true, the session is not told twice.
        followed_ = connection_->invoke([](EdsCalendarSession& session) { session.followTasks(); });
    }
}

void EdsTaskListStoreClient::answerSettledReads() {
    if (isSettled()) answerReads(isAvailable() ? held().tasks : std::nullopt);
}

void EdsTaskListStoreClient::answerReads(Tasks tasks) {
    if (reads_.empty()) return;
    // Emptying the queue as the answers are posted means that each read is answered once, and a
    // read made from within an answer joins a fresh queue.
    connection_->mainExecutor()->post([reads = std::exchange(reads_, {}), tasks = std::move(tasks)] {
        for (const auto& answer : reads) {
            answer(tasks);
        }
    });
}

void EdsTaskListStoreClient::complete(const std::string& taskID, std::function<void(bool completed)> answer) {
    const auto answering = connection_->answeringOnMain(std::move(answer));
    // When the work is not taken, the session will not answer, so the same wrapped callback
    // reports false from here.
    if (!connection_->invoke(
            [taskID, answering](EdsCalendarSession& session) { session.complete(taskID, answering); })) {
        answering(false);
    }
}

// Looked up through GIO, which the store's session has opened: before it runs, the lists are not read
// and no application is named for them.
std::optional<std::string> EdsTaskListStoreClient::taskApplicationID() const {
    if (!followed_) return std::nullopt;
    const GObjectPointer<GAppInfo> application{gio().g_app_info_get_default_for_type("x-scheme-handler/task", FALSE)};
    if (!application) return std::nullopt;
    const char* found = gio().g_app_info_get_id(application.get());
    std::string id = found ? found : "";
    constexpr std::string_view suffix = ".desktop";
    // "tasks.desktop" becomes "tasks"; an id that is empty once the suffix is cut counts as no
    // application.
    if (id.ends_with(suffix)) id.resize(id.size() - suffix.size());
    return id.empty() ? std::nullopt : std::optional(std::move(id));
}

Subscription EdsTaskListStoreClient::observeChanges(std::function<void()> observer) {
    return connection_->observeTaskLists(std::move(observer));
}

}  // namespace nimbrel
