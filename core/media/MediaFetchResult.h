#pragma once

#include <optional>
#include <string>

#include "core/events/MediaContent.h"

namespace nimbrel {

// The now-playing content of a player's metadata reply, with the cover-art address it named (if any).
struct MediaSnapshot {
    MediaContent content;
    std::optional<std::string> artworkURL{};

    bool operator==(const MediaSnapshot&) const = default;
};

// The outcome of one metadata query of a player.
class MediaFetchResult {
public:
    enum class Case {
        // The player has a current track, playing or paused.
        snapshot,
        // The player runs but is stopped.
        stopped,
        notRunning,
        // The query was refused for lack of automation consent.
        automationDenied,
        // The query failed or its reply was unreadable.
        failed,
    };

    static MediaFetchResult snapshot(MediaSnapshot snapshot) { return MediaFetchResult(std::move(snapshot)); }
    static MediaFetchResult stopped() { return MediaFetchResult(Case::stopped); }
    static MediaFetchResult notRunning() { return MediaFetchResult(Case::notRunning); }
    static MediaFetchResult automationDenied() { return MediaFetchResult(Case::automationDenied); }
    static MediaFetchResult failed() { return MediaFetchResult(Case::failed); }

    Case kind() const { return case_; }
    // Present exactly for `snapshot`.
    const std::optional<MediaSnapshot>& content() const { return snapshot_; }

    bool operator==(const MediaFetchResult&) const = default;

private:
    explicit MediaFetchResult(Case kind) : case_(kind) {}
    explicit MediaFetchResult(MediaSnapshot snapshot) : case_(Case::snapshot), snapshot_(std::move(snapshot)) {}

    Case case_;
    std::optional<MediaSnapshot> snapshot_;
};

}  // namespace nimbrel
