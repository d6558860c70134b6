/*
 * Checks what the two system controls show and offer, worked out from their state alone. The
 * failure to show is taken from the operation first and from the phase otherwise, and together
 * with its source it decides what the retry button does. Two notices merge only if both the
 * failure and that button action agree. The output menu is built from the listed outputs and the
 * selected id, with a title row in front when no listed output matches that id.
 */
#include "core/system/SystemControlPolicy.h"

#include <gtest/gtest.h>

#include <vector>

namespace nimbrel {
namespace {

using Failure = SystemControlFailure;
using Operation = SystemControlOperation;
using Phase = SystemControlPhase;
using Item = SystemAudioOutputMenuItem;

// The same failure can lead to different actions. operationFailed from the operation resends the
// write if one is known, but from the phase it means a read failed, so the answer is a refresh
// even with a write at hand. With nothing failed there is no failure to show, yet retry still
// answers refresh.
TEST(SystemControlPolicyTest, RetrySendsTheWriteAgainOnlyWhenTheWriteFailed) {
    struct Case {
        const char* name;
        Phase phase;
        Operation operation;
        bool hasLastWrite;
        std::optional<Failure> shown;
        SystemControlRetry retry;
    };
    const std::vector<Case> cases{
        {"failed write", Phase::ready(), Operation::failed(Failure::operationFailed), true, Failure::operationFailed,
         SystemControlRetry::resendLastWrite},
        {"failed write, none known", Phase::ready(), Operation::failed(Failure::operationFailed), false,
         Failure::operationFailed, SystemControlRetry::refresh},
        {"failed read", Phase::unavailable(Failure::operationFailed), Operation::idle(), true, Failure::operationFailed,
         SystemControlRetry::refresh},
        {"write refused: output gone", Phase::ready(), Operation::failed(Failure::outputRemoved), true,
         Failure::outputRemoved, SystemControlRetry::refresh},
        {"write failure shown before the phase's", Phase::unavailable(Failure::monitoringUnavailable),
         Operation::failed(Failure::authorizationRequired), true, Failure::authorizationRequired,
         SystemControlRetry::openSettings},
        {"monitoring lost", Phase::unavailable(Failure::monitoringUnavailable), Operation::idle(), true,
         Failure::monitoringUnavailable, SystemControlRetry::refresh},
        {"nothing failed", Phase::loading(), Operation::pending(), true, std::nullopt, SystemControlRetry::refresh},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemControlPolicy::shownFailure(c.phase, c.operation), c.shown);
        EXPECT_EQ(SystemControlPolicy::retry(c.phase, c.operation, c.hasLastWrite), c.retry);
    }
}

// Two notices that say the same and whose buttons do the same are shown once, at the audio control.
TEST(SystemControlPolicyTest, BothControlsSayingTheSameShowOneNotice) {
    using Source = SystemControlNoticeSource;
    // A last write is known here, but a failure in the phase is not retried by resending it. Two
    // of these therefore both refresh and can share one notice.
    const Source lost{Phase::unavailable(Failure::monitoringUnavailable), Operation::idle(), true};
    const Source refused{Phase::ready(), Operation::failed(Failure::authorizationRequired), false};
    const Source failedWrite{Phase::ready(), Operation::failed(Failure::operationFailed), true};
    // Differs from failedWrite only in having no write to send again, which turns its button from
    // a resend into a refresh.
    const Source failedUnknownWrite{Phase::ready(), Operation::failed(Failure::operationFailed), false};
    const Source noAdapter{Phase::unavailable(Failure::noWiFiInterface), Operation::idle(), false};
    const Source fine{Phase::ready(), Operation::idle(), true};
    struct Case {
        const char* name;
        Source audio;
        Source wifi;
        SystemControlNotices shown;
    };
    // Each expected pair is the audio notice, then the Wi-Fi one. Two failedWrite sources read
    // alike, but each button resends its own write, so both stay. Two failedUnknownWrite sources
    // both refresh, so one notice serves them. One of each differs in its action, so again both
    // stay.
    const std::vector<Case> cases{
        {"both lost their monitoring", lost, lost, {Failure::monitoringUnavailable, std::nullopt}},
        {"both need a permission", refused, refused, {Failure::authorizationRequired, std::nullopt}},
        {"both writes failed: each sends its own again",
         failedWrite,
         failedWrite,
         {Failure::operationFailed, Failure::operationFailed}},
        {"one sends its write again, the other reads",
         failedWrite,
         failedUnknownWrite,
         {Failure::operationFailed, Failure::operationFailed}},
        {"both failed writes read again",
         failedUnknownWrite,
         failedUnknownWrite,
         {Failure::operationFailed, std::nullopt}},
        {"different failures", lost, noAdapter, {Failure::monitoringUnavailable, Failure::noWiFiInterface}},
        {"only Wi-Fi failed", fine, lost, {std::nullopt, Failure::monitoringUnavailable}},
        {"neither failed", fine, fine, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemControlPolicy::notices(c.audio, c.wifi), c.shown);
    }
}

// The name differs from the id, so a menu row that mixed up the two would not match.
SystemAudioOutput namedOutput(std::string id, bool selected, bool selectable = true) {
    return {.id = id, .name = "Name " + id, .isSelected = selected, .isSelectable = selectable};
}

// The rows' marks follow each output's own flag, while the shown index follows the selected id.
// With "gone" selected and "a" flagged, the title row is put in front and shown at index 0, and
// "a" keeps its mark below it.
TEST(SystemControlPolicyTest, TheMenuShowsTheReadBackOutput) {
    struct Case {
        const char* name;
        SystemAudioControlState state;
        // The values are the row's text, its id, whether it is the chosen output and whether it
        // can be picked. The chosen row cannot be picked again, and during a write no row can.
        std::vector<Item> items;
        // Counts rows of the finished menu, a title row included. In "writing" no title is needed,
        // so "b" is shown at index 1.
        std::size_t shown;
        // The menu as a whole is off while loading, while writing and when there are no outputs.
        // It stays on with nothing selected, so that an output can still be picked.
        bool enabled;
    };
    const std::vector<Case> cases{
        {"ready, no outputs",
         {Phase::ready(), {}, std::nullopt, Operation::idle()},
         {{"Title", {}, false, false}},
         0,
         false},
        {"ready",
         {Phase::ready(),
          {namedOutput("a", true), namedOutput("b", false), namedOutput("c", false, false)},
          "a",
          Operation::idle()},
         {{"Name a", "a", true, false}, {"Name b", "b", false, true}, {"Name c", "c", false, false}},
         0,
         true},
        {"writing",
         {Phase::ready(), {namedOutput("a", false), namedOutput("b", true)}, "b", Operation::pending()},
         {{"Name a", "a", false, false}, {"Name b", "b", true, false}},
         1,
         false},
        {"nothing selected",
         {Phase::ready(), {namedOutput("a", false), namedOutput("b", false)}, std::nullopt, Operation::idle()},
         {{"Title", {}, false, false}, {"Name a", "a", false, true}, {"Name b", "b", false, true}},
         0,
         true},
        {"selected id not listed, an output flagged",
         {Phase::ready(), {namedOutput("a", true), namedOutput("b", false)}, "gone", Operation::idle()},
         {{"Title", {}, false, false}, {"Name a", "a", true, false}, {"Name b", "b", false, true}},
         0,
         true},
        {"loading",
         {Phase::loading(), {namedOutput("a", true)}, "a", Operation::idle()},
         {{"Name a", "a", true, false}},
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto menu = SystemControlPolicy::audioOutputMenu(c.state, "Title");
        EXPECT_EQ(menu.items, c.items);
        EXPECT_EQ(menu.shownIndex, c.shown);
        EXPECT_EQ(menu.enabled, c.enabled);
    }
}

}  // namespace
}  // namespace nimbrel
