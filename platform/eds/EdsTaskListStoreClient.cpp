#include "platform/eds/EdsTaskListStoreClient.h"

#include <string_view>
#include <utility>

#include "platform/GObjectPointer.h"

namespace nimbrel {

EdsTaskListStoreClient::EdsTaskListStoreClient(std::shared_ptr<EdsCalendarStoreConnection> connection)
    : connection_(std::move(connection)), snapshots_(connection_->observeTaskLists([this] { answerSettledReads(); })) {}

EdsTaskListStoreClient::~EdsTaskListStoreClient() {
    answerReads(std::nullopt);
}

bool EdsTaskListStoreClient::isAvailable() const {
    return !held().availability.unavailableDetail;
}

bool EdsTaskListStoreClient::isSettled() const {
    return held().availability.registryAnswered && (held().availability.unavailableDetail || !held().reading);
}

void EdsTaskListStoreClient::readTasks(std::function<void(Tasks)> answer) {
    if (!std::exchange(followed_, true)) {
        connection_->invoke([](EdsCalendarSession& session) { session.followTasks(); });
    }
    reads_.push_back(std::move(answer));
    answerSettledReads();
}

void EdsTaskListStoreClient::answerSettledReads() {
    if (isSettled()) answerReads(isAvailable() ? held().tasks : std::nullopt);
}

void EdsTaskListStoreClient::answerReads(Tasks tasks) {
    if (reads_.empty()) return;
    connection_->mainExecutor()->post([reads = std::exchange(reads_, {}), tasks = std::move(tasks)] {
        for (const auto& answer : reads) {
            answer(tasks);
        }
    });
}

void EdsTaskListStoreClient::complete(const std::string& taskID, std::function<void(bool completed)> answer) {
    connection_->invoke([taskID, answer = connection_->answeringOnMain(std::move(answer))](
                            EdsCalendarSession& session) { session.complete(taskID, answer); });
}

std::optional<std::string> EdsTaskListStoreClient::taskApplicationID() const {
    const GObjectPointer<GAppInfo> application{gio().g_app_info_get_default_for_type("x-scheme-handler/task", FALSE)};
    if (!application) return std::nullopt;
    const char* found = gio().g_app_info_get_id(application.get());
    std::string id = found ? found : "";
    constexpr std::string_view suffix = ".desktop";
    if (id.ends_with(suffix)) id.resize(id.size() - suffix.size());
    return id.empty() ? std::nullopt : std::optional(std::move(id));
}

Subscription EdsTaskListStoreClient::observeChanges(std::function<void()> observer) {
    return connection_->observeTaskLists(std::move(observer));
}

}  // namespace nimbrel
