#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include <libecal/libecal.h>
#include <libedataserver/libedataserver.h>

#include "core/calendar/CalendarStoreRecords.h"
#include "platform/eds/EdsCalendarConnection.h"
#include "platform/eds/EdsCalendarOccurrences.h"
#include "platform/eds/EdsServerSync.h"
#include "platform/gio/GObjectPointer.h"

namespace nimbrel {

// One event calendar or task list of the store's registry, as the calendar session follows it: its
// source, client and view, its connection, and what its view gave, which is what makes it one kind or
// the other. Asked for what the other kind keeps, it answers nothing.
class EdsFollowedList {
public:
    enum class Kind { events, tasks };
    // What the session keeps of an event calendar's view, and of how the calendar is kept.
    struct EventCalendarState {
        // While its registry is away: how it was listed when it left.
        std::optional<CalendarStoreCalendar> described;
        // The occurrences of its view's objects in the window.
        EdsCalendarOccurrences occurrences;
        // Of one kept as a copy of a server's, from the request for its client on: how far the copy has been
        // brought up to date since.
        std::optional<EdsServerSync> serverSync;
    };
    // What it keeps of a task list's view: its objects, by identifier and changed occurrence.
    struct TaskListState {
        std::map<std::pair<std::string, std::string>, GObjectPointer<ICalComponent>> components;
    };

    explicit EdsFollowedList(Kind kind);

    Kind kind() const;
    // An event calendar's state; null for a task list.
    EventCalendarState* events();
    const EventCalendarState* events() const;
    // A task list's state; null for an event calendar.
    TaskListState* tasks();
    const TaskListState* tasks() const;
    // Of an event calendar kept as a copy of a server's: how far the copy has been brought up to date.
    EdsServerSync* serverSync();
    const EdsServerSync* serverSync() const;
    // Drops what its view gave.
    void forgetViewed();

    bool viewComplete() const;
    // Being connected or read, or its copy of a server's has not been brought up to date and read since.
    bool reading() const;
    // Why the copy of a server's that its view passed on could not be brought up to date, while it is
    // shown so.
    std::optional<std::string> offline() const;

    GObjectPointer<ESource> source;
    GObjectPointer<ECalClient> client;
    // The owner of the calendar factory's name that its client was connected to (`edsProxyOwner`).
    std::optional<std::string> serviceOwner;
    GObjectPointer<ECalClientView> view;
    EdsCalendarConnection connection;

private:
    std::variant<EventCalendarState, TaskListState> state_;
};

}  // namespace nimbrel
