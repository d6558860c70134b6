/*
 * Answers reads from a queue and completions from a refusal list, each after a hop through the
 * executor; `last_` is the state they share.
 */
#include "tests/app/todos/FakeToDoProvider.h"

#include <algorithm>

#include "core/concurrency/ResumeOn.h"

namespace nimbrel::testing_support {

MediaCall<ToDoFetchResult> FakeToDoProvider::fetchToday() {
    ++fetchCount;
    co_await resumeOn(executor_);
    if (!fetches.empty()) {
        last_ = fetches.front();
        fetches.pop_front();
    }
    co_return last_;
}

MediaCall<bool> FakeToDoProvider::complete(std::string id) {
    co_await resumeOn(executor_);
    if (std::ranges::find(refusedCompletions, id) != refusedCompletions.end()) {
        co_return false;
    }
    completed.push_back(id);
    // The remembered answer alone loses the to-do; lists still queued keep it.
    std::erase_if(last_.tasks, [&](const TaskItem& task) { return task.id == id; });
    co_return true;
}

}  // namespace nimbrel::testing_support
