#pragma once

#include <optional>
#include <string>

namespace nimbrel {

// What the calendar session knows of an event calendar that the store keeps as a copy of a server's (its
// source names a web address: a calendar on the web, or on a CalDAV server) since its client was connected.
// The store opens such a calendar from its copy at once, before it has asked the server (an empty copy when
// it never could), and brings the copy up to date in the background. So the calendar counts as being read
// until the store reports the end of a sync that was asked for once the calendar's view had passed on the
// copy; then it is read anew, as its view passes on what a sync changed only moments after the sync's end.
// When the store reports that the server could not be reached (or takes no sync, as no network reaches the
// server), the copy is what is shown, offline, until a sync asked for ends. The session tells it each
// report on its thread; what it answers is what the session does next.
class EdsServerSync {
public:
    enum class Next { nothing, askForSync, readAgain };

    // Why no sync is asked for while the store can reach no network for the calendar.
    static constexpr const char* noNetworkReason = "no network reaches its server";

    // The calendar's view passed on all it held; `online`: whether the store can reach networks for it.
    Next viewComplete(bool online);
    // The store took a request for a sync, or refused it for `failure`.
    void syncAnswered(const std::optional<std::string>& failure);
    // A sync of the calendar ended, asked for by anyone.
    Next syncEnded();
    // The store could not reach the server, or the server refused it, for `reason`.
    void unreachable(std::string reason);
    // Whether the store can reach networks for the calendar changed.
    Next onlineChanged(bool online);

    bool reading() const;
    // Why the copy shown could not be brought up to date, while it is shown so.
    std::optional<std::string> offline() const;

private:
    enum class Phase {
        // Its view has not passed on the copy yet.
        copyPending,
        // A sync was asked for and has not ended.
        syncing,
        // A sync ended: the copy is being read anew.
        rereading,
        settled,
    };

    Next askForSync();

    Phase phase_ = Phase::copyPending;
    // Why the last attempt to reach the server failed, until a sync asked for ends.
    std::optional<std::string> unreachable_;
};

}  // namespace nimbrel
