#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/todos/ToDoProviding.h"
#include "core/concurrency/Executor.h"

namespace nimbrel::testing_support {

// A to-do application whose answers the test queues: each read and completion answers through the
// executor (the test's main executor), so it stays in flight until the test runs that executor. A read
// with nothing queued answers the last list answered before.
class FakeToDoProvider final : public ToDoProviding {
public:
    explicit FakeToDoProvider(Executor& executor) : executor_(executor) {}

    bool installed = true;
    std::deque<ToDoFetchResult> fetches;
    // Completions that fail, by id; a successful one removes the to-do from the next list answered.
    std::vector<std::string> refusedCompletions;
    std::vector<std::string> completed;
    int fetchCount = 0;
    int openCount = 0;

    bool isInstalled() const override { return installed; }
    MediaCall<ToDoFetchResult> fetchToday() override;
    MediaCall<bool> complete(std::string id) override;
    bool openToday() override {
        ++openCount;
        return true;
    }
    std::optional<std::string> applicationID() const override { return std::string(applicationName); }

    static constexpr const char* applicationName = "org.example.Tasks";

private:
    Executor& executor_;
    ToDoFetchResult last_ = ToDoFetchResult::list({});
};

}  // namespace nimbrel::testing_support
