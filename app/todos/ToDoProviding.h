#pragma once

#include <optional>
#include <string>

#include "app/services/MediaCall.h"
#include "core/tasks/ToDoFetchResult.h"

namespace nimbrel {

// The to-do application as the to-do source reaches it: whether it is installed, its Today list, the
// completion of one to-do, and showing its Today list. Used on the main thread; the calls are awaited
// there and never throw on their own (a cancelled awaiting task is the exception).
class ToDoProviding {
public:
    virtual ~ToDoProviding() = default;

    virtual bool isInstalled() const = 0;
    virtual MediaCall<ToDoFetchResult> fetchToday() = 0;
    // True when the to-do was marked done; every failure is false.
    virtual MediaCall<bool> complete(std::string id) = 0;
    // Opens the application's Today list; false when there is no application to open.
    virtual bool openToday() = 0;
    // The application whose leaving the front brings the list up to date; none when none is known.
    virtual std::optional<std::string> applicationID() const = 0;

protected:
    ToDoProviding() = default;
    ToDoProviding(const ToDoProviding&) = default;
    ToDoProviding& operator=(const ToDoProviding&) = default;
};

}  // namespace nimbrel
