/*
 * Sends one object to the store through a list's client, without waiting, and answers when the
 * call comes back. Each method puts the session's weak reference and the caller's answer into a
 * heap request; the matching callback takes ownership of it, finishes the call and answers only if
 * the session still lives. What cannot be sent is answered as failed before the method returns.
 * Neither method alters the session's own lists.
 */
#include "platform/eds/EdsCalendarSession.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/eds/EdsCalendarRecords.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTaskEntries.h"

// What the calendar session writes into the store: a new event, a task marked done.
namespace nimbrel {

namespace {

struct EdsSaveRequest {
    WeakReference<EdsCalendarSession> session;
    CalendarStoreEvent event;
    std::function<void(CalendarStoreClient::SaveResult)> answer;
};

void edsSaved(GObject* client, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<EdsSaveRequest> request(static_cast<EdsSaveRequest*>(data));
    gchar* uid = nullptr;
    GError* error = nullptr;
    const bool saved = eds().e_cal_client_create_object_finish(edsCalClient(client), result, &uid, &error);
    g_clear_error(&error);
    // The draft has no identifier of its own, so both fields take the UID the store gave the new
    // object.
    if (saved && uid) request->event.eventIdentifier = request->event.calendarItemIdentifier = std::string(uid);
    g_free(uid);
    // Once the session is gone the caller hears nothing, neither success nor failure; the request
    // is freed all the same.
    if (!request->session.get()) return;
    if (saved) {
        request->answer(std::move(request->event));
    } else {
        request->answer(CalendarStoreClient::SaveFailure{});
    }
}

struct EdsCompletionRequest {
    WeakReference<EdsCalendarSession> session;
    // Holds the changed component until the store has answered.
    GObjectPointer<ECalComponent> task;
    std::function<void(bool)> answer;
};

void edsCompleted(GObject* client, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<EdsCompletionRequest> request(static_cast<EdsCompletionRequest*>(data));
    GError* error = nullptr;
    const bool modified = eds().e_cal_client_modify_object_finish(edsCalClient(client), result, &error) != FALSE;
    g_clear_error(&error);
    if (request->session.get()) request->answer(modified);
}

}  // namespace

void EdsCalendarSession::save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
                              std::function<void(CalendarStoreClient::SaveResult)> answer) {
    const auto found = calendars_.find(calendarID);
    // A calendar that is still waiting for its client counts as a failure; the event is not queued
    // for later.
    if (found == calendars_.end() || !found->second.client) return answer(CalendarStoreClient::SaveFailure{});
    const GObjectPointer<ICalComponent> component = edsNewEvent(draft, zone_);
    auto* request = new EdsSaveRequest{
        .session = lifetime_.weak(),
        .event = {.title = draft.title,
                  .startDate = draft.startDate,
                  .endDate = draft.endDate,
                  .isAllDay = draft.isAllDay,
                  .url = draft.url,
                  .location = draft.location,
                  .calendarID = calendarID},
        .answer = std::move(answer),
    };
    eds().e_cal_client_create_object(found->second.client.get(), component.get(), E_CAL_OPERATION_FLAG_NONE,
                                     cancellable_.get(), edsSaved, request);
}

void EdsCalendarSession::complete(const std::string& taskID, std::function<void(bool)> answer) {
    for (const auto& [id, list] : taskLists_) {
        const auto* const taskList = list.tasks();
        if (!taskList || !list.client) continue;
        const auto found = taskList->components.find({taskID, ""});
        if (found == taskList->components.end()) continue;
        GObjectPointer<ECalComponent> task = edsCompletedTask(found->second.get());
        // Ends the search without trying further lists, and the caller hears false below.
        if (!task) break;
        // Fetched before the task moves into the request: the move hands over the reference, not
        // the object, so this pointer stays valid for the call.
        ICalComponent* modified = eds().e_cal_component_get_icalcomponent(task.get());
        eds().e_cal_client_modify_object(
            list.client.get(), modified, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE, cancellable_.get(), edsCompleted,
            new EdsCompletionRequest{lifetime_.weak(), std::move(task), std::move(answer)});
        return;
    }
    answer(false);
}

}  // namespace nimbrel
