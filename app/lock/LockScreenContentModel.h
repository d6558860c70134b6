#pragma once

#include <optional>

#include "app/lock/LockScreenContent.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"

namespace nimbrel {

class CalendarHub;
class LockAudioOutputSource;
class MediaHub;
class TimerHub;

// The hubs the lock card chooses its content from, and where a track's audio output is read.
struct LockContentHubs {
    const MediaHub& media;
    const TimerHub& timer;
    const CalendarHub& calendar;
    const LockAudioOutputSource& output;
};

// What the lock card shows, chosen from the live hubs: the track that plays (or is paused), else a
// running or paused timer, else an event that starts within the hour and has not ended. The cover art
// is copied, and its colour sampled, once per track and image. Main thread only.
class LockScreenContentModel {
public:
    ObservableReader<std::optional<LockScreenContent>> content() const { return ObservableReader(content_); }

    // The live content replaces the card's, also when there is none (the screen just locked).
    void capture(const LockContentHubs& hubs, WallInstant now);
    // The live content replaces the card's; without any, a calendar card stays through a short loading
    // gap of its source and the card empties otherwise.
    void refreshPreservingExisting(const LockContentHubs& hubs, WallInstant now);
    // Empties the card and forgets the copied art.
    void clear();

private:
    struct ArtworkCopy {
        MediaContent::Provider provider;
        std::string trackKey;
        qint64 sourceKey;
        QImage copy;
        std::optional<RGBAColor> accent;
    };

    std::optional<LockScreenContent> live(const LockContentHubs& hubs, WallInstant now);
    std::optional<LockMediaSnapshot> liveMedia(const LockContentHubs& hubs, WallInstant now);
    const ArtworkCopy* copiedArtwork(const std::optional<QImage>& image, const MediaContent& content);

    ObservableValue<std::optional<LockScreenContent>> content_;
    std::optional<WallInstant> lastConfirmedAt_;
    std::optional<ArtworkCopy> artworkCopy_;
};

}  // namespace nimbrel
