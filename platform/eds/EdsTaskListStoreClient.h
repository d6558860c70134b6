#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/eds/EdsCalendarStoreConnection.h"
#include "platform/eds/TaskListStoreClient.h"

namespace nimbrel {

// The task lists of the desktop's calendar store (Evolution Data Server), over the program's connection to
// it, which the first read opens: the connection's session follows the lists from then on, on its own
// thread, and what it holds of them reaches the main thread in whole snapshots. A read is answered once
// every list known has been read, with none when there are lists and none of them could be read; while
// the store is missing (from the desktop, or its libraries), or after it left, at once with none. Main
// thread only.
class EdsTaskListStoreClient final : public TaskListStoreClient {
public:
    explicit EdsTaskListStoreClient(std::shared_ptr<EdsCalendarStoreConnection> connection);
    // Reads still waiting are answered with none.
    ~EdsTaskListStoreClient() override;
    EdsTaskListStoreClient(const EdsTaskListStoreClient&) = delete;
    EdsTaskListStoreClient& operator=(const EdsTaskListStoreClient&) = delete;

    bool isAvailable() const override;
    void readTasks(std::function<void(Tasks)> answer) override;
    void complete(const std::string& taskID, std::function<void(bool completed)> answer) override;
    // The default handler of "x-scheme-handler/task", found through GIO once the lists are followed.
    std::optional<std::string> taskApplicationID() const override;
    [[nodiscard]] Subscription observeChanges(std::function<void()> observer) override;

private:
    const EdsTaskListSnapshot& held() const { return connection_->taskLists(); }
    // The registry has answered, and either the store is missing or no list is still being read.
    bool isSettled() const;
    // Has the session follow the lists, once a read asked for them and the session runs.
    void followTasks();
    void answerSettledReads();
    void answerReads(Tasks tasks);

    std::shared_ptr<EdsCalendarStoreConnection> connection_;
    // A read asked for the lists; the session was told to follow them.
    bool wanted_ = false;
    bool followed_ = false;
    std::vector<std::function<void(Tasks)>> reads_;
    // Answers the waiting reads, before the observers hear of the snapshot.
    Subscription snapshots_;
};

}  // namespace nimbrel
