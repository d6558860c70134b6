/*
 * Picks the one thing the lock card shows from the hubs' current values and publishes it through
 * content_. Both entry points ask live(), which tries the track, then the timer, then the next
 * event; they differ in what happens when nothing is found. lastConfirmedAt_ marks when a hub last
 * backed the shown content, and artworkCopy_ spares a new copy and colour sample on each look.
 */
#include "app/lock/LockScreenContentModel.h"

#include "app/calendar/CalendarHub.h"
#include "app/design/ArtworkAccent.h"
#include "app/lock/LockAudioOutputSource.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerHub.h"

namespace nimbrel {

void LockScreenContentModel::capture(const LockContentHubs& hubs, WallInstant now) {
    std::optional<LockScreenContent> found = live(hubs, now);
    lastConfirmedAt_ = found ? std::optional(now) : std::nullopt;
    content_.set(std::move(found));
}

void LockScreenContentModel::refreshPreservingExisting(const LockContentHubs& hubs, WallInstant now) {
    if (std::optional<LockScreenContent> found = live(hubs, now)) {
        lastConfirmedAt_ = now;
        content_.set(std::move(found));
        return;
    }
    // Points into content_, so it must be read before content_ is set again. While the event is
    // kept, lastConfirmedAt_ stays as it was, so the rule still gets the time of the last real
    // find.
    const auto* event = content_.value() ? std::get_if<CalendarContent>(&*content_.value()) : nullptr;
    if (event && LockContentRules::keepsCalendarThroughLoading(
                     *event, hubs.calendar.isEnabled().value(),
                     hubs.calendar.sourceState().value() == CalendarHub::SourceState::loading, lastConfirmedAt_, now)) {
        return;
    }
    clear();
}

void LockScreenContentModel::clear() {
    lastConfirmedAt_.reset();
    artworkCopy_.reset();
    content_.set(std::nullopt);
}

std::optional<LockScreenContent> LockScreenContentModel::live(const LockContentHubs& hubs, WallInstant now) {
    if (std::optional<LockMediaSnapshot> media = liveMedia(hubs, now)) return *media;
    if (const auto timer = LockContentRules::liveTimer(hubs.timer.snapshot().value(), hubs.timer.remaining().value())) {
        return *timer;
    }
    if (CalendarHub::holdsEvents(hubs.calendar.sourceState().value())) {
        const std::optional<CalendarContent>& next = hubs.calendar.next().value();
        if (next && LockContentRules::isImminentEvent(*next, now)) return *next;
    }
    return std::nullopt;
}

std::optional<LockMediaSnapshot> LockScreenContentModel::liveMedia(const LockContentHubs& hubs, WallInstant now) {
    const MediaHub& hub = hubs.media;
    const std::optional<MediaContent>& playing = hub.content().value();
    if (!LockContentRules::isLiveMedia(playing)) {
        // live() asks for media first, so the copy goes as soon as no track is live, whichever
        // content follows.
        artworkCopy_.reset();
        return std::nullopt;
    }
    LockMediaSnapshot snapshot{.content = *playing,
                               .artwork = std::nullopt,
                               .capturedAt = now,
                               .accent = std::nullopt,
                               .output = hubs.output.current()};
    // Replaces the payload's position with the one of this moment, to match capturedAt, from which
    // position() counts on.
    snapshot.content.positionSeconds = hub.currentPositionSeconds();
    if (const ArtworkCopy* copy = copiedArtwork(hub.artwork().value(), *playing)) {
        snapshot.artwork = copy->copy;
        snapshot.accent = copy->accent;
    }
    return snapshot;
}

// The returned pointer leads into artworkCopy_ and holds until that is next reset or replaced;
// null without a usable image.
const LockScreenContentModel::ArtworkCopy* LockScreenContentModel::copiedArtwork(const std::optional<QImage>& image,
                                                                                 const MediaContent& content) {
    if (!image || image->isNull()) {
        artworkCopy_.reset();
        return nullptr;
    }
    if (artworkCopy_ && artworkCopy_->provider == content.provider && artworkCopy_->trackKey == content.trackKey &&
        artworkCopy_->sourceKey == image->cacheKey()) {
        return &*artworkCopy_;
    }
    // A deep copy gets a cache key of its own, so reusing the stored one lets later snapshots of
    // the track compare equal in artwork. sourceKey keeps the hub image's key, because the next
    // look compares against the hub.
    QImage copy = image->copy();
    std::optional<RGBAColor> accent = ArtworkAccent::color(copy);
    artworkCopy_ = ArtworkCopy{.provider = content.provider,
                               .trackKey = content.trackKey,
                               .sourceKey = image->cacheKey(),
                               .copy = std::move(copy),
                               .accent = accent};
    return &*artworkCopy_;
}

}  // namespace nimbrel
