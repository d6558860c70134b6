/*
 * Drives the clipboard history with a fake clipboard, a recording workspace and a hand-moved wall
 * clock, and reads the outcome from the hub's observable items. A fake copy carries type names, an
 * optional text and, where given, URLs; the hub refuses it or puts an entry at the front of the
 * list. Nothing is recorded while the hub is off, so the tests switch it on before the copies they
 * expect to see. Copying an entry back and opening a link go the other way, to the clipboard and
 * the workspace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shelf/ClipboardHistoryHub.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/shelf/ShelfFakes.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using testing_support::FakeClipboardMonitor;
using testing_support::RecordingWorkspaceClient;

class ClipboardHistoryHubTest : public ::testing::Test {
protected:
    // Another program copies plain text.
    void copyText(const std::string& text) { clipboard.copy({"text/plain", "UTF8_STRING"}, text); }

    // Newest first, in the hub's own order.
    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const auto& entry : hub.items().value()) {
            result.push_back(entry.text);
        }
        return result;
    }

    FakeClipboardMonitor clipboard;
    RecordingWorkspaceClient workspace;
    ManualWallClock clock{WallInstant::fromEpoch(Duration::seconds(1'700'000'000))};
    // Declared last because it is built from the members above. It keeps at most 12 entries.
    ClipboardHistoryHub hub{12, clipboard, workspace, clock};
};

TEST_F(ClipboardHistoryHubTest, RecordsOnlyChangesAfterSwitchingOnAndEmptiesWhenSwitchedOff) {
    copyText("before");
    hub.setEnabled(true);
    EXPECT_TRUE(hub.items().value().empty());
    copyText("after");
    EXPECT_EQ(texts(), std::vector<std::string>{"after"});
    EXPECT_EQ(hub.items().value().front().capturedAt, clock.now());

    int notifications = 0;
    const auto observing = hub.isEnabled().addObserver([&](bool) { ++notifications; });
    // Setting the value it already has is no change, so observers hear nothing. The same holds for
    // the repeated switch-off below, which leaves the count at 1.
    hub.setEnabled(true);
    EXPECT_EQ(notifications, 0);
    hub.setEnabled(false);
    EXPECT_TRUE(hub.items().value().empty());
    copyText("while off");
    EXPECT_TRUE(hub.items().value().empty());
    hub.setEnabled(false);
    EXPECT_EQ(notifications, 1);
}

TEST_F(ClipboardHistoryHubTest, RefusedContentIsNeverReadAndNeverLookedAtAgain) {
    hub.setEnabled(true);
    clipboard.copy({"text/plain", "x-kde-passwordManagerHint"}, "secret");
    clipboard.copy({"text/plain", "text/uri-list", "x-special/gnome-copied-files"}, "/home/a.txt",
                   {"file:///home/a.txt"});
    // One file among web addresses is enough to refuse the whole copy, and the scheme is matched
    // without regard to case.
    clipboard.copy({"text/plain", "text/uri-list"}, "/home/a.txt", {"https://example.org/", "FILE:///home/a.txt"});
    clipboard.copy({"text/plain", std::string(ClipboardHistoryHub::originType)}, "ours");
    // No read at all shows that the refusals rest on the type names and URLs, before the text is
    // asked for.
    EXPECT_EQ(clipboard.textReads, 0);
    EXPECT_TRUE(hub.items().value().empty());
    // An image alone carries no text.
    clipboard.copy({"image/png"}, std::nullopt);
    EXPECT_EQ(clipboard.textReads, 1);
    EXPECT_TRUE(hub.items().value().empty());
}

TEST_F(ClipboardHistoryHubTest, ALinkCopiedWithoutTextIsRecordedAsItsAddress) {
    hub.setEnabled(true);
    // Of several addresses only the first becomes an entry.
    clipboard.copy({"text/uri-list"}, std::nullopt, {"https://example.org/a", "https://example.org/b"});
    ASSERT_EQ(texts(), std::vector<std::string>{"https://example.org/a"});
    EXPECT_EQ(hub.items().value().front().kind, ClipboardHistoryEntry::Kind::link);
    // Text comes first when the content has both.
    clipboard.copy({"text/plain", "text/uri-list"}, "Example", {"https://example.org/c"});
    EXPECT_EQ(texts(), (std::vector<std::string>{"Example", "https://example.org/a"}));
}

TEST_F(ClipboardHistoryHubTest, ACopiedAgainTextMovesToTheFrontWithItsIdentityAndTheOldestFallsOff) {
    hub.setEnabled(true);
    for (int i = 1; i <= 12; ++i) {
        copyText("text " + std::to_string(i));
    }
    // The oldest of the twelve, text 1, kept to compare its identity later.
    const auto first = hub.items().value().back();
    clock.advance(Duration::seconds(5));
    // The same text in another normalisation form, with white space around it.
    copyText("  text 1\n");
    ASSERT_EQ(hub.items().value().size(), 12U);
    EXPECT_EQ(hub.items().value().front().id, first.id);
    EXPECT_EQ(hub.items().value().front().capturedAt, clock.now());
    EXPECT_EQ(texts()[1], "text 12");

    copyText("thirteenth");
    EXPECT_EQ(hub.items().value().size(), 12U);
    EXPECT_EQ(texts().front(), "thirteenth");
    // Text 1 had moved to the front, which left text 2 as the oldest. The thirteenth text pushes
    // that one out, so the list now ends with text 3.
    EXPECT_EQ(texts().back(), "text 3");

    // An e followed by a combining accent, then the single accented letter: both count as the same
    // text, so the entry keeps its identity and the list does not grow.
    copyText("cafe\u0301");
    const auto id = hub.items().value().front().id;
    copyText("caf\u00e9");
    EXPECT_EQ(hub.items().value().front().id, id);
    EXPECT_EQ(hub.items().value().size(), 12U);
}

TEST_F(ClipboardHistoryHubTest, CopyingBackWritesTheMarkedTextMovesTheEntryAndIsNotRecorded) {
    hub.setEnabled(true);
    copyText("one");
    copyText("two");
    copyText("three");
    const auto one = hub.items().value().back();
    clock.advance(Duration::seconds(5));

    EXPECT_TRUE(hub.copy(one));
    // The hub's own type marks what it writes, which is how it knows not to record it as a new
    // copy.
    EXPECT_TRUE(clipboard.typeNames().contains(std::string(ClipboardHistoryHub::originType)));
    EXPECT_EQ(clipboard.plainText(), "one");
    EXPECT_EQ(texts(), (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_EQ(hub.items().value().front(), one);

    hub.remove(one);
    const auto changes = clipboard.changeCount();
    // An entry no longer in the history is refused before the clipboard is touched, so the change
    // count stays the same.
    EXPECT_FALSE(hub.copy(one));
    EXPECT_EQ(clipboard.changeCount(), changes);

    clipboard.refusesWrites = true;
    const auto two = hub.items().value().back();
    EXPECT_FALSE(hub.copy(two));
    // A refused write returns false, yet the entry still moves: the order goes from three, two to
    // two, three.
    EXPECT_EQ(hub.items().value().front(), two);
}

TEST_F(ClipboardHistoryHubTest, OpensOnlyLinkEntries) {
    hub.setEnabled(true);
    copyText("https://example.org/page");
    copyText("someone@example.org");
    // The later copy stands first, so index 0 is the email and index 1 the link.
    const auto email = hub.items().value()[0];
    const auto link = hub.items().value()[1];
    EXPECT_FALSE(hub.open(email));
    EXPECT_TRUE(hub.open(link));
    ASSERT_EQ(workspace.requests.size(), 1U);
    EXPECT_EQ(workspace.requests.front().target, "https://example.org/page");
}

TEST_F(ClipboardHistoryHubTest, StopAndClearSwitchesOffAndEmpties) {
    hub.setEnabled(true);
    copyText("kept until shutdown");
    hub.stopAndClear();
    EXPECT_FALSE(hub.isEnabled().value());
    EXPECT_TRUE(hub.items().value().empty());
    copyText("after shutdown");
    EXPECT_TRUE(hub.items().value().empty());
}

}  // namespace
}  // namespace nimbrel
