#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <QColor>
#include <QImage>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/MediaAction.h"
#include "core/events/MediaContent.h"
#include "core/events/MediaProviderID.h"
#include "core/media/MediaActionResult.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// The one record of what is playing, as every media view reads it: the shown track, its cover art with
// the colour sampled from it, where the art of the current track stands, the feedback of the last
// player command and whether the card hides because the player itself is in front. The media source
// is its only writer. The hub is passive: it applies a few fixed rules when written (a new track
// restarts the artwork state, clearing the track clears the art, late artwork and late command
// results for something no longer current are dropped), computes the play position on demand from
// the last report and the clock, and starts nothing of its own. Every observable write of an equal
// value notifies nobody. Main thread only.
class MediaHub {
public:
    // Where the current track's artwork stands; loading, ready and unavailable name the track key.
    struct ArtworkPhase {
        enum class Case { loading, ready, unavailable, empty };
        Case phase = Case::empty;
        std::optional<std::string> trackKey{};

        static ArtworkPhase loading(std::string key) { return {Case::loading, std::move(key)}; }
        static ArtworkPhase ready(std::string key) { return {Case::ready, std::move(key)}; }
        static ArtworkPhase unavailable(std::string key) { return {Case::unavailable, std::move(key)}; }
        static ArtworkPhase empty() { return {}; }
        bool operator==(const ArtworkPhase&) const = default;
    };

    // The feedback of the last player command.
    struct ActionPhase {
        enum class Case { inProgress, completed, idle };
        Case phase = Case::idle;
        std::optional<MediaAction> action{};
        std::optional<MediaActionResult> result{};

        static ActionPhase inProgress(MediaAction action) { return {Case::inProgress, action, std::nullopt}; }
        static ActionPhase completed(MediaAction action, MediaActionResult result) {
            return {Case::completed, action, result};
        }
        static ActionPhase idle() { return {}; }
        bool operator==(const ActionPhase&) const = default;
    };

    // `timeSource` outlives the hub.
    explicit MediaHub(TimeSource& timeSource) : timeSource_(timeSource) {}
    MediaHub(const MediaHub&) = delete;
    MediaHub& operator=(const MediaHub&) = delete;

    ObservableReader<std::optional<MediaContent>> content() const { return ObservableReader(content_); }
    // The picture belongs to the track `artworkTrackKey` names, which may be the previous one while the
    // next one's loads.
    ObservableReader<std::optional<QImage>> artwork() const { return ObservableReader(artwork_); }
    ObservableReader<std::optional<QColor>> artworkAccentColor() const { return ObservableReader(accentColor_); }
    ObservableReader<std::optional<std::string>> artworkTrackKey() const { return ObservableReader(artworkTrackKey_); }
    ObservableReader<ArtworkPhase> artworkPhase() const { return ObservableReader(artworkPhase_); }
    ObservableReader<ActionPhase> actionPhase() const { return ObservableReader(actionPhase_); }
    ObservableReader<bool> isSuppressedBySourceApp() const { return ObservableReader(suppressed_); }
    // The players' own names, where they gave one ("mpv", "Firefox"): outside text, shown as it stands.
    ObservableReader<std::map<MediaProviderID, std::string>> playerIdentities() const {
        return ObservableReader(identities_);
    }
    // The command token counter; not observable.
    std::uint64_t actionRevision() const { return actionRevision_; }

    // True exactly while the shown track's artwork is being fetched.
    bool isArtworkLoading() const;
    // The last reported position, moved on by the time since that report while the track plays; never
    // below 0, never past a known duration, 0 when not a finite number.
    double currentPositionSeconds() const;

    // --- Written by the media source ---------------------------------------------------------------------
    // The track to show; every call restarts the position's clock.
    void set(std::optional<MediaContent> content);
    // The same content again with only its title changed: the position keeps running from the last
    // report instead of jumping back to it.
    void retitle(std::string title);
    void beginArtwork(const std::string& trackKey);
    void finishArtwork(std::optional<QImage> image, const std::string& trackKey);
    // Shows the command as in progress and returns its token, the new action revision.
    std::uint64_t beginAction(const MediaAction& action);
    // Stores the outcome only while `token` is the current action revision; true when it did.
    bool finishAction(const MediaAction& action, MediaActionResult result, std::uint64_t token);
    // Back to idle only while `token` is still current: a newer command keeps its feedback.
    void clearAction(std::uint64_t token);
    // Voids every command under way (stop, a change of players) and shows no feedback.
    void resetActions();
    void setSuppressedBySourceApp(bool suppressed);
    // The player's own name as it gave it last; none forgets it.
    void setPlayerIdentity(MediaProviderID provider, std::optional<std::string> identity);

    // The colour of the artwork's average, made light enough for the card: a white of at least 0.76
    // for a grey picture, else its hue with saturation in 0.42...0.88 and value in 0.78...0.96. None
    // for an empty image.
    static std::optional<QColor> sampledAccentColor(const QImage& image);

private:
    bool showsTrack(const std::string& trackKey) const;

    TimeSource& timeSource_;
    ObservableValue<std::optional<MediaContent>> content_;
    ObservableValue<std::optional<QImage>> artwork_;
    ObservableValue<std::optional<QColor>> accentColor_;
    ObservableValue<std::optional<std::string>> artworkTrackKey_;
    ObservableValue<ArtworkPhase> artworkPhase_;
    ObservableValue<ActionPhase> actionPhase_;
    ObservableValue<bool> suppressed_{false};
    ObservableValue<std::map<MediaProviderID, std::string>> identities_;
    MonotonicInstant anchor_{};
    std::uint64_t actionRevision_ = 0;
    ThreadAffinity affinity_{"MediaHub"};
};

}  // namespace nimbrel
