/*
 * Holds one offered release until the island has shown its announcement, then records it so that
 * it is not announced again. An offer becomes a pending event, which is submitted through the main
 * executor whenever the island is compact. The island asks allows before showing it and reports
 * back through presented, which writes the record and clears the pending release. The semantic
 * key, built from the display version, ties these steps together.
 */
#include "app/updates/UpdateAnnouncementCoordinator.h"

#include "app/design/NimbrelLocalization.h"
#include "app/updates/ReleaseVersionFormat.h"
#include "core/events/MessageContent.h"
#include "platform/files/StateStore.h"

namespace nimbrel {

namespace {

// Also the mark by which allows tells update events from others, so both must keep using this one
// constant.
constexpr std::string_view updateKeyPrefix = "app.update.available.";

}  // namespace

std::string updateAnnouncementKey(const UpdateRelease& release) {
    return std::string(updateKeyPrefix) + release.displayVersion();
}

std::shared_ptr<UpdateAnnouncementCoordinator> UpdateAnnouncementCoordinator::create(Context context) {
    // The constructor is private, which rules out std::make_shared here.
    return std::shared_ptr<UpdateAnnouncementCoordinator>(new UpdateAnnouncementCoordinator(std::move(context)));
}

UpdateAnnouncementCoordinator::UpdateAnnouncementCoordinator(Context context) : context_(std::move(context)) {}

void UpdateAnnouncementCoordinator::offer(const UpdateRelease& release) {
    if (stopped_ || !release.isCompatibleWith(context_.system)) return;
    // The record holds only the last version shown, so a different display version is announced
    // again.
    if (context_.stateStore.value(lastAnnouncedKey).toString().toStdString() == release.displayVersion()) return;
    // A later offer replaces the one still waiting. The event is built once, so repeated
    // submissions carry the same id.
    pending_ = Pending{.release = release, .event = announcement(release)};
    presentWhenIdle();
}

void UpdateAnnouncementCoordinator::stop() {
    stopped_ = true;
    pending_.reset();
}

bool UpdateAnnouncementCoordinator::isCurrent(const UpdateRelease& release) const {
    const std::optional<UpdateRelease> current = context_.currentRelease();
    return current && current->displayVersion() == release.displayVersion();
}

void UpdateAnnouncementCoordinator::presentWhenIdle() {
    // Returning here keeps the pending release, and the next change to compact tries again.
    if (stopped_ || !context_.isEnabled() || context_.mode() != HUDMode::compact() || !pending_) return;
    if (!isCurrent(pending_->release)) {
        // A release the checker no longer reports is dropped for good, unless it is offered again.
        pending_.reset();
        return;
    }
    // The same event each time: while the router holds it, a repeat changes nothing there.
    context_.main->post([weak = lifetime_.weak(), release = pending_->release, event = pending_->event]() mutable {
        // The posted task may run later, so what could have changed is tested again. The pending
        // release stays in place, because submitting does not mean it was shown.
        const auto self = weak.get();
        if (!self || self->stopped_ || !self->context_.isEnabled() || !self->isCurrent(release)) return;
        self->context_.submit(std::move(event));
    });
}

bool UpdateAnnouncementCoordinator::allows(const HUDEvent& event) const {
    // Events of other kinds pass, even after the stop.
    if (!event.semanticKey().starts_with(updateKeyPrefix)) return true;
    if (stopped_ || !context_.isEnabled()) return false;
    const std::optional<UpdateRelease> current = context_.currentRelease();
    // Compared with the release reported now, not with the pending one, so an event for an older
    // version still held by the router is refused.
    return current && current->isCompatibleWith(context_.system) &&
           event.semanticKey() == updateAnnouncementKey(*current);
}

void UpdateAnnouncementCoordinator::modeChanged(const HUDMode& mode) {
    if (mode == HUDMode::compact()) presentWhenIdle();
}

void UpdateAnnouncementCoordinator::presented(const HUDEvent& event) {
    if (stopped_ || !context_.isEnabled() || !pending_) return;
    const UpdateRelease& release = pending_->release;
    // Other events the island shows, and an announcement that is out of date, leave the record
    // unwritten.
    if (event.semanticKey() != updateAnnouncementKey(release) || !isCurrent(release)) return;
    // Written before the reset, because release refers to the pending value that the reset
    // destroys.
    context_.stateStore.setValue(lastAnnouncedKey, QString::fromStdString(release.displayVersion()));
    pending_.reset();
}

HUDEvent UpdateAnnouncementCoordinator::announcement(const UpdateRelease& release) const {
    // The key uses the display version, while the title uses the version field alone.
    return HUDEvent({
        .id = Uuid::random(),
        .sourceID = SourceID::app(),
        .kind = HUDKind::appMessage,
        .semanticKey = updateAnnouncementKey(release),
        .priority = HUDPriority::normal,
        .content =
            MessageContent{.title = localizedVersionFormat("Nimbrel %@ is available", release.version).toStdString(),
                           .detail = NimbrelLocalization::text("See what's new in Updates.").toStdString(),
                           .symbolName = "arrow.down.circle.fill"},
        .actions = {HUDActionDescriptor{.id = "app.update.open",
                                        .kind = HUDActionKind::openUpdates(),
                                        .isPrimary = true}},
        .createdAt = context_.time.now(),
        .peekDuration = Duration::seconds(5),
        .staleAfter = std::nullopt,
        .sensitivity = DataSensitivity::publicState,
    });
}

}  // namespace nimbrel
