// How the calendar session follows the sync of a calendar the store keeps as a copy of a server's, report
// by report, the orders the store's reports may come in among them (its reports come from two processes).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/eds/EdsServerSync.h"

namespace nimbrel {
namespace {

using Next = EdsServerSync::Next;

// One report to the sync, and what it answers and says after it.
struct Report {
    // Each kind stands for one call that tell() makes. The two view kinds share a method and
    // differ only in the flag passed, true for viewComplete and false for offlineViewComplete;
    // networkLost and networkBack do the same with onlineChanged().
    enum class Kind { viewComplete, offlineViewComplete, taken, refused, ended, unreachable, networkLost, networkBack };
    Kind kind;
    // For taken, refused and unreachable, tell() itself supplies Next::nothing, so a row of those
    // kinds can expect no other value here.
    Next next;
    bool reading;
    // Empty while the copy is not shown as offline. A failure need not show at once: an
    // unreachable that comes before the first viewComplete leaves this empty and reading true, and
    // its reason appears with that viewComplete.
    std::optional<std::string> offline;
};

// The reasons passed are fixed words, "refused" and "unreachable", so that a row can tell by the
// text which report the offline reason came from.
Next tell(EdsServerSync& sync, Report::Kind kind) {
    switch (kind) {
    case Report::Kind::viewComplete:
        return sync.viewComplete(true);
    case Report::Kind::offlineViewComplete:
        return sync.viewComplete(false);
    case Report::Kind::taken:
        sync.syncAnswered(std::nullopt);
        return Next::nothing;
    case Report::Kind::refused:
        sync.syncAnswered("refused");
        return Next::nothing;
    case Report::Kind::ended:
        return sync.syncEnded();
    case Report::Kind::unreachable:
        sync.unreachable("unreachable");
        return Next::nothing;
    case Report::Kind::networkLost:
        return sync.onlineChanged(false);
    case Report::Kind::networkBack:
        return sync.onlineChanged(true);
    }
    // Reached by none of the listed kinds, since each case returns. A new kind needs its own case,
    // or its rows would make no call on the sync.
    return Next::nothing;
}

TEST(EdsServerSyncTest, ReadsTheCopyOnceASyncAskedForEndsAndShowsItOfflineWhileTheServerCannotBeReached) {
    using enum Report::Kind;
    const std::optional<std::string> noNetwork = EdsServerSync::noNetworkReason;
    // Rows within a case build on each other. In the second case, unreachable ends the reading,
    // the first ended asks for another sync and keeps the reason, and only the second ended clears
    // it and has the copy read again; the last viewComplete then ends that reading.
    const struct {
        const char* name;
        std::vector<Report> reports;
    } cases[] = {
        {"a sync asked for ends: the copy is read anew",
         {{viewComplete, Next::askForSync, true, {}},
          {taken, Next::nothing, true, {}},
          {ended, Next::readAgain, true, {}},
          {viewComplete, Next::nothing, false, {}},
          {ended, Next::nothing, false, {}}}},
        {"the server cannot be reached, then the store's own sync ends: asked again",
         {{viewComplete, Next::askForSync, true, {}},
          {unreachable, Next::nothing, false, "unreachable"},
          {taken, Next::nothing, false, "unreachable"},
          {ended, Next::askForSync, false, "unreachable"},
          {ended, Next::readAgain, true, {}},
          {viewComplete, Next::nothing, false, {}}}},
        {"the server could not be reached while the copy was opened",
         {{unreachable, Next::nothing, true, {}}, {viewComplete, Next::nothing, false, "unreachable"}}},
        {"the store refuses the sync",
         {{viewComplete, Next::askForSync, true, {}}, {refused, Next::nothing, false, "refused"}}},
        {"no network, then one",
         {{offlineViewComplete, Next::nothing, false, noNetwork},
          {networkBack, Next::askForSync, false, noNetwork},
          {ended, Next::readAgain, true, {}}}},
        {"the network leaves while the copy opens, and comes back",
         {{networkLost, Next::nothing, true, {}},
          {networkBack, Next::nothing, true, {}},
          {viewComplete, Next::askForSync, true, {}}}},
        {"the network leaves during the sync",
         {{viewComplete, Next::askForSync, true, {}}, {networkLost, Next::nothing, false, noNetwork}}},
        {"the view is opened anew during the sync: asked again",
         {{viewComplete, Next::askForSync, true, {}}, {viewComplete, Next::askForSync, true, {}}}},
        {"a later sync fails",
         {{viewComplete, Next::askForSync, true, {}},
          {ended, Next::readAgain, true, {}},
          {viewComplete, Next::nothing, false, {}},
          {unreachable, Next::nothing, false, "unreachable"}}},
    };
    for (const auto& [name, reports] : cases) {
        SCOPED_TRACE(name);
        // A new sync for each case, so that no reason or pending request carries over from the
        // case before.
        EdsServerSync sync;
        for (std::size_t index = 0; index < reports.size(); ++index) {
            SCOPED_TRACE(index);
            const Report& report = reports[index];
            // The report has to be told before the two checks below, which look at the state it
            // leaves. A mismatch does not stop the case, so later rows may fail as a consequence:
            // start from the lowest index.
            EXPECT_EQ(tell(sync, report.kind), report.next);
            EXPECT_EQ(sync.reading(), report.reading);
            EXPECT_EQ(sync.offline(), report.offline);
        }
    }
}

}  // namespace
}  // namespace nimbrel
