/*
 * Keeps what one followed list's view gave in a variant, whose alternative is the list's kind.
 * Every accessor goes through that variant and gives null for the other kind, so callers need no
 * separate check of the kind. The status queries join the connection's stage with the server sync,
 * which counts only once the view is complete.
 */
#include "platform/eds/EdsFollowedList.h"

namespace nimbrel {

EdsFollowedList::EdsFollowedList(Kind kind) {
    // A new variant holds its first alternative, the event calendar's state, so only tasks need a
    // change; the order of the alternatives matters here.
    if (kind == Kind::tasks) state_.emplace<TaskListState>();
}

EdsFollowedList::Kind EdsFollowedList::kind() const {
    return std::holds_alternative<EventCalendarState>(state_) ? Kind::events : Kind::tasks;
}

EdsFollowedList::EventCalendarState* EdsFollowedList::events() {
    return std::get_if<EventCalendarState>(&state_);
}

const EdsFollowedList::EventCalendarState* EdsFollowedList::events() const {
    return std::get_if<EventCalendarState>(&state_);
}

EdsFollowedList::TaskListState* EdsFollowedList::tasks() {
    return std::get_if<TaskListState>(&state_);
}

const EdsFollowedList::TaskListState* EdsFollowedList::tasks() const {
    return std::get_if<TaskListState>(&state_);
}

EdsServerSync* EdsFollowedList::serverSync() {
    EventCalendarState* const calendar = events();
    return calendar && calendar->serverSync ? &*calendar->serverSync : nullptr;
}

const EdsServerSync* EdsFollowedList::serverSync() const {
    const EventCalendarState* const calendar = events();
    return calendar && calendar->serverSync ? &*calendar->serverSync : nullptr;
}

void EdsFollowedList::forgetViewed() {
    // Only the occurrences go: `described` and `serverSync` outlive the view's contents.
    if (EventCalendarState* const calendar = events()) calendar->occurrences.clear();
    if (TaskListState* const list = tasks()) list->components.clear();
}

bool EdsFollowedList::viewComplete() const {
    return connection.stage() == EdsCalendarConnection::Stage::read;
}

bool EdsFollowedList::reading() const {
    // A calendar whose view is complete still counts as reading while its server copy is being
    // brought up to date.
    return connection.reading() || (viewComplete() && serverSync() && serverSync()->reading());
}

std::optional<std::string> EdsFollowedList::offline() const {
    return viewComplete() && serverSync() ? serverSync()->offline() : std::nullopt;
}

}  // namespace nimbrel
