#pragma once

#include <optional>
#include <string>

#include "app/services/MediaCall.h"
#include "core/events/MediaAction.h"
#include "core/events/MediaProviderID.h"
#include "core/media/MediaActionResult.h"
#include "core/media/MediaFetchResult.h"
#include "core/media/MediaPlayerPresence.h"

namespace nimbrel {

// One music player as the media source asks it: whether it runs or could be started, what it plays,
// the commands, and the current track's cover art as bytes. Used on the main thread; the calls are
// awaited there, and a call never throws on its own (a cancelled awaiting task is the exception).
// Nothing here launches a player except openApp.
class MediaProvider {
public:
    virtual ~MediaProvider() = default;

    virtual MediaProviderID id() const = 0;
    virtual MediaPlayerPresence presence() const = 0;
    // The player's own name ("mpv", "Firefox"), where it gave one; outside text.
    virtual std::optional<std::string> identity() const = 0;
    // The application the workspace knows the player by, for the media source to tell it in front;
    // none when the player tells none.
    virtual std::optional<std::string> applicationID() const = 0;

    virtual MediaCall<MediaFetchResult> fetchSnapshot() = 0;
    virtual MediaCall<MediaActionResult> perform(MediaAction action) = 0;
    // None when the player has no picture of the current track or cannot give one as bytes.
    virtual MediaCall<std::optional<std::string>> fetchArtworkData() = 0;

protected:
    MediaProvider() = default;
    MediaProvider(const MediaProvider&) = default;
    MediaProvider& operator=(const MediaProvider&) = default;
};

}  // namespace nimbrel
