#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "core/concurrency/Subscription.h"
#include "core/tasks/TaskListEntry.h"

namespace nimbrel {

// The task lists of the desktop's calendar store (Evolution Data Server), read directly through its
// client library: the enabled task lists of its source registry, each list's tasks, the completion of
// one task, and the store's change signals. Nothing waits: every request is the library's asynchronous
// form, and every answer and change is posted to the main executor before it reaches the caller. The
// library's callbacks run in the main thread's GLib context (Qt's event loop iterates it). Main thread
// only; the executor outlives the client.
class EDSTaskListClient final : public std::enable_shared_from_this<EDSTaskListClient> {
    class Passkey {
        friend class EDSTaskListClient;
        explicit Passkey() = default;
    };

public:
    // The most tasks one read keeps, over all lists.
    static constexpr std::size_t maximumTasks = 10'000;
    // The D-Bus name of the store's source registry.
    static constexpr const char* registryService = "org.gnome.evolution.dataserver.Sources5";

    using Entries = std::optional<std::vector<TaskListEntry>>;

    // Starts connecting to the registry of the session bus.
    static std::shared_ptr<EDSTaskListClient> create(Executor& mainExecutor);
    EDSTaskListClient(Passkey, Executor& mainExecutor);
    ~EDSTaskListClient();
    EDSTaskListClient(const EDSTaskListClient&) = delete;
    EDSTaskListClient& operator=(const EDSTaskListClient&) = delete;

    // The registry has answered.
    bool isConnected() const;
    // The tasks of every enabled task list; none when the registry is not connected or no list could be
    // read. A list that cannot be read is left out.
    void fetch(std::function<void(Entries)> done);
    // Marks the task (of the lists read last) completed: its status, its completion time and 100 %.
    void complete(const std::string& uid, std::function<void(bool)> done);
    // Tells of every change the store reports in a task list read before, at most once per turn of the
    // main executor.
    [[nodiscard]] Subscription observeChanges(std::function<void()> observer);

    // The desktop id (without ".desktop") of the desktop's application for tasks: the default handler of
    // "x-scheme-handler/task"; none when the desktop has none.
    static std::optional<std::string> taskApplicationID();

    // The library's side of the client, reached by its callbacks.
    struct Store;

private:
    void start();
    void noteChanged();

    Executor& mainExecutor_;
    std::shared_ptr<Store> store_;
    ObserverList<void()> observers_;
    bool changePosted_ = false;
};

}  // namespace nimbrel
