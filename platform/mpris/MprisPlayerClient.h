#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include "core/concurrency/Subscription.h"
#include "core/events/MediaAction.h"
#include "core/events/MediaProviderID.h"
#include "core/media/MediaActionResult.h"
#include "core/media/MediaFetchResult.h"
#include "core/media/MediaPlayerPresence.h"
#include "platform/files/FileSystemClient.h"
#include "platform/files/StateStore.h"
#include "platform/mpris/MprisBus.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {

// One of the two players on an MPRIS bus. The streaming player is the name "org.mpris.MediaPlayer2.spotify";
// Music stands for every other player, and each request goes to the first of them by name that plays,
// else to the first by name that answers. A request first reads the player's properties (its answer is
// the player's state), then calls what the request needs: PlayPause, Next, Previous, the Shuffle
// property, SetPosition on the current track (Seek by the distance when the track has no object path),
// Raise for openApp. A player that does not run is started as the one a snapshot was read from last,
// in this run or an earlier one (its bus name and the desktop entry it named are kept in `memory`): by
// the bus, where the bus can start its name, else through its desktop entry where the workspace has that
// entry as a media application's; a player that named no entry, or any other, is not started. Before
// any player was read, one the bus can start is started. A bus peer names the entry, so only an entry
// that files itself as a player is launched: nothing else on the desktop can be started this way.
// MPRIS knows no favourite: setFavorite fails. The player's own name (its Identity) and its desktop entry
// are asked once for each process a snapshot was read from, and forgotten when the process leaves;
// `identity()` gives the one of the process read last. Only a bounded part of the properties is kept
// (MprisPlayerProperties::fromReply), each reply read as it comes and let go. Cover art is read from a
// local mpris:artUrl file through the file system's bounded read; an https one is in the snapshot for the artwork
// pipeline to download.
//
// In the players' own terms: a player whose name has no owner, or that left while it was asked, is
// notRunning; a call the bus refused (AccessDenied) is automationDenied; no answer within the bus's call
// time-out, an error of the player, or properties that tell no track are failed. A stop request on a
// request's token ends it at once as failed (none for cover art). Every request is answered exactly once,
// on the main thread. Main thread only.
class MprisPlayerClient {
public:
    static constexpr const char* streamingPlayerName = "org.mpris.MediaPlayer2.spotify";

    template <typename Value>
    using Completion = std::function<void(Value)>;

    // Cover art is read through `files`; a player that left is found and started among the desktop's
    // applications of `workspace`; the player read last is kept in `memory`.
    MprisPlayerClient(std::shared_ptr<MprisBus> bus, MediaProviderID player, std::shared_ptr<FileSystemClient> files,
                      std::shared_ptr<WorkspaceClient> workspace, std::shared_ptr<StateStore> memory);
    MprisPlayerClient(const MprisPlayerClient&) = delete;
    MprisPlayerClient& operator=(const MprisPlayerClient&) = delete;

    MediaProviderID id() const { return player_.id; }
    // A name of the player has an owner (as far as the bus is followed).
    bool isRunning() const;
    // Runs; else unread while the bus's names are being learned; else startable, as openApp would start it;
    // else unread while the bus is not followed; else notRunning while a player was read in this run or an
    // earlier one, unknown while none was.
    MediaPlayerPresence presence() const;
    // The own name of the player process a snapshot was last read from, while it runs and once its
    // answer came; else that of another of its running processes already asked; else none.
    std::optional<std::string> identity() const;
    // The desktop entry the player's process named ("vlc", "org.gnome.Music"), chosen as `identity()` is.
    std::optional<std::string> desktopEntry() const;
    // Where `memory` keeps the player read last: the name it answered under, and the desktop entry it
    // named (empty while it named none).
    static QString lastBusNameKey(MediaProviderID player);
    static QString lastDesktopEntryKey(MediaProviderID player);

    void fetchSnapshot(const std::stop_token& token, Completion<MediaFetchResult> done) const;
    void perform(const MediaAction& action, const std::stop_token& token, Completion<MediaActionResult> done) const;
    void fetchArtworkData(const std::stop_token& token, Completion<std::optional<std::string>> done) const;

    // Hears the player change while the bus is followed: its properties, its position, or its coming and going.
    [[nodiscard]] Subscription addChangeObserver(std::function<void()> observer) const;

    // The own names and desktop entries learned of the player's processes, by the unique name of each,
    // the processes asked for them, and the process a snapshot was last read from.
    struct Identities {
        std::map<QString, std::string> byOwner;
        std::map<QString, std::string> desktopEntryByOwner;
        std::set<QString> asked;
        QString lastOwner;
    };

    // What a request works on; copied into the answers it waits for, so the client may go before them.
    struct Player {
        std::shared_ptr<MprisBus> bus;
        std::shared_ptr<FileSystemClient> files;
        MediaProviderID id;
        std::shared_ptr<Identities> identities;
        std::shared_ptr<WorkspaceClient> workspace;
        std::shared_ptr<StateStore> memory;
    };

private:
    std::optional<std::string> known(const std::map<QString, std::string>& learned) const;
    // Whether `memory` keeps a player read last.
    bool lastPlayerKnown() const;
    // The name of the player read last, when the bus can start it; before any was read, a name of the
    // player the bus can start.
    std::optional<QString> startableName() const;
    // The desktop entry the player read last named, while the workspace has it as a media application's.
    std::optional<std::string> launchableEntry() const;
    Player player_;
    // What was learned of a process goes when it leaves.
    Subscription departures_;
};

}  // namespace nimbrel
