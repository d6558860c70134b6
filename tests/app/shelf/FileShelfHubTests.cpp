#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/executors/SerialThreadExecutor.h"
#include "tests/app/shelf/ShelfHubFixture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using testing_support::ShelfHubTest;

// Numbers from zero: names("old", 3) gives old0, old1 and old2. A count of zero gives an empty
// list, which the case without old files relies on.
std::vector<std::string> names(const std::string& prefix, int count) {
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(prefix + std::to_string(i));
    }
    return result;
}

TEST_F(ShelfHubTest, AddCountsWhatWasAcceptedShownRejectedOverflowingAndDisplaced) {
    struct Case {
        int alreadyOnShelf;
        std::vector<std::string> added;
        FileShelfAddResult result;
    };
    // The five numbers follow the order in the test's name: accepted, shown, rejected,
    // overflowing, displaced. Seven old files and three new ones make ten for eight places, so two
    // old ones are displaced. In the fourth case the second "a" of the same drop counts as
    // rejected.
    const Case cases[] = {
        // Ten new files on a full shelf: the first eight of them stay, in input order.
        {8, names("new", 10), {10, 8, 0, 2, 8}},
        {7, names("new", 3), {3, 3, 0, 0, 2}},
        // A file already on the shelf comes back to the front; it is accepted, not displaced.
        {3, {"old1"}, {1, 1, 0, 0, 0}},
        {0, {"a", "a", "b"}, {2, 2, 1, 0, 0}},
        {2, {}, {0, 0, 0, 0, 0}},
    };
    for (const auto& testCase : cases) {
        // The cases share one hub, so each starts by emptying what the one before it left.
        hub.clear();
        add(names("old", testCase.alreadyOnShelf));
        const auto before = ids();
        add(testCase.added);
        EXPECT_EQ(hub.lastAddResult().value(), testCase.result) << testCase.added.size();
        // An empty drop must leave the order alone. It also has no first name, so the check of the
        // front below must not be reached.
        if (testCase.added.empty()) {
            EXPECT_EQ(ids(), before);
            continue;
        }
        EXPECT_EQ(ids().front(), id(testCase.added.front()));
        EXPECT_LE(ids().size(), 8U);
    }
    // This reads the result of the table's last case, the empty drop: a result is present but
    // reports that nothing was added. A case appended after it would change what is checked here.
    EXPECT_FALSE(hub.lastAddResult().value()->didAddAnything());
}

TEST_F(ShelfHubTest, RejectsWhatIsNoExistingReadableFileOrFolder) {
    // A named pipe exists and can be readable, but it is neither a regular file nor a folder.
    const auto fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto unreadable = file("unreadable");
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    std::filesystem::create_directory(folder / "folder");
    hub.add({folder / "absent", fifo, unreadable, folder / "folder", file("a")});
    settle();
    // Permission bits do not keep root from reading. For root the file without permissions is
    // therefore accepted along with the folder and "a", which makes three, and only the absent
    // path and the pipe are rejected.
    const bool root = ::geteuid() == 0;
    EXPECT_EQ(hub.lastAddResult().value()->acceptedCount, root ? 3 : 2);
    EXPECT_EQ(hub.lastAddResult().value()->rejectedCount, root ? 2 : 3);
    EXPECT_TRUE(item("folder").isDirectory);
    EXPECT_FALSE(item("folder").byteSize.has_value());
    EXPECT_EQ(item("a").byteSize, 1);
    EXPECT_EQ(item("a").addedAt, clock.now());
}

TEST_F(ShelfHubTest, ALinkAndItsTargetBecomeOneItemUnderTheTargetsPath) {
    // The link comes first in the drop, yet the item carries the target's path. The target then
    // arrives as a duplicate of it and counts as rejected.
    std::filesystem::create_symlink(file("target"), folder / "link");
    hub.add({folder / "link", file("target")});
    settle();
    EXPECT_EQ(hub.lastAddResult().value()->acceptedCount, 1);
    EXPECT_EQ(ids(), std::vector<std::string>{id("target")});
    EXPECT_EQ(hub.lastAddResult().value()->rejectedCount, 1);
}

TEST_F(ShelfHubTest, ACapacityBelowOneHoldsOneItem) {
    // A second fixture, derived only to pass a capacity of zero to the constructor. TestBody is
    // pure virtual in the GoogleTest base class, so it needs a body before the struct can be
    // instantiated.
    struct SmallShelf : ShelfHubTest {
        SmallShelf() : ShelfHubTest(0) {}
        void TestBody() override {}
    } shelf;
    shelf.add({"a", "b"});
    EXPECT_EQ(shelf.hub.maximumItemCount(), 1);
    EXPECT_EQ(shelf.ids(), std::vector<std::string>{shelf.id("a")});
}

TEST_F(ShelfHubTest, PicturesOfDisplacedAndReaddedItemsAreMadeAgain) {
    add(names("old", 7));
    const auto ask = [&](const std::string& name) { return hub.thumbnails().thumbnail(item(name), QSizeF(48, 48)); };
    // Requests are numbered from one in the order asked: old0 is 1, old6 is 2 and old5 is 3. The
    // cancelled set below thus means old6 and old5, while old0 merely moves along the shelf and
    // keeps its request.
    ask("old0");
    ask("old6");
    ask("old5");
    ASSERT_EQ(thumbnails.requests.size(), 3U);
    // old6 falls off the end; old5 comes back to the front.
    add({"new0", "old5", "new1"});
    EXPECT_EQ(thumbnails.cancelled, (std::set<std::uint64_t>{2, 3}));
    // Request 3 was cancelled, so asking for old5 again has to start a fourth one.
    ask("old5");
    EXPECT_EQ(thumbnails.requests.size(), 4U);
}

TEST_F(ShelfHubTest, SelectionFollowsTheAnchorThroughTogglesRangesAndRemovals) {
    add({"a", "b", "c", "d"});
    const auto selection = [&] { return hub.selectedIDs().value(); };

    // With no anchor yet, extending selects the item alone and makes it the anchor for the range
    // that follows.
    hub.extendSelection(item("c"));
    EXPECT_EQ(selection(), std::set<std::string>{id("c")});
    hub.extendSelection(item("a"));
    EXPECT_EQ(selection(), (std::set<std::string>{id("a"), id("b"), id("c")}));

    // Toggling off the anchor moves it to the first selected item in shelf order.
    hub.toggleSelection(item("c"));
    hub.extendSelection(item("d"));
    EXPECT_EQ(selection(), (std::set<std::string>{id("a"), id("b"), id("c"), id("d")}));

    hub.selectOnly(item("b"));
    // Toggling off the only selected item leaves no anchor, so the next extension starts afresh at
    // "c" and does not run from "b" to "c".
    hub.toggleSelection(item("b"));
    EXPECT_TRUE(selection().empty());
    hub.extendSelection(item("c"));
    EXPECT_EQ(selection(), std::set<std::string>{id("c")});

    // Removing the anchor's item moves the anchor to the first selected item.
    hub.selectOnly(item("a"));
    hub.toggleSelection(item("c"));
    hub.toggleSelection(item("d"));
    // Toggling "a" off and on again makes it the anchor, with "a", "c" and "d" selected. Its
    // removal moves the anchor to "c", and extending to "b" then gives "b" and "c"; "d" drops out
    // because a range replaces the selection.
    hub.toggleSelection(item("a"));
    hub.toggleSelection(item("a"));
    hub.remove(id("a"));
    hub.extendSelection(item("b"));
    EXPECT_EQ(selection(), (std::set<std::string>{id("b"), id("c")}));

    // An item outside the selection is acted on alone, one inside it brings the whole selection,
    // and no item at all means the selection, which may be empty.
    EXPECT_EQ(hub.actionTargets(item("d")).size(), 1U);
    EXPECT_EQ(hub.actionTargets(item("b")).size(), 2U);
    EXPECT_EQ(hub.actionTargets(std::nullopt).size(), 2U);
    hub.clearSelection();
    EXPECT_TRUE(hub.actionTargets(std::nullopt).empty());
    hub.selectAll();
    EXPECT_EQ(hub.selectedItems().size(), 3U);
}

TEST_F(ShelfHubTest, RemovingNothingKeepsTheAddResultAndRemovingStrangersClearsIt) {
    add({"a"});
    // An empty set is ignored entirely. A removal that names an id clears the last add result even
    // when that id is not on the shelf.
    hub.remove(FileShelfHub::IDs{});
    EXPECT_TRUE(hub.lastAddResult().value().has_value());
    hub.remove(id("not on the shelf"));
    EXPECT_FALSE(hub.lastAddResult().value().has_value());
    EXPECT_EQ(ids().size(), 1U);
}

TEST_F(ShelfHubTest, ActionsNeverTouchMissingFilesAndTakeThemOffTheShelf) {
    add({"kept", "vanished", "pipe", "refused"});
    std::filesystem::remove(folder / "vanished");
    // The path exists again afterwards, but as a named pipe. Existence alone is thus not enough:
    // the item is neither opened nor kept.
    std::filesystem::remove(folder / "pipe");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // A file the workspace declines to open is still present on disk, so it is handed over and
    // stays on the shelf.
    workspace.refused.insert(std::filesystem::path(id("refused")));

    hub.open(hub.items().value());
    settle();
    EXPECT_EQ(workspace.opened, (std::vector<std::filesystem::path>{id("kept"), id("refused")}));
    EXPECT_EQ(ids(), (std::vector<std::string>{id("kept"), id("refused")}));

    hub.reveal(hub.items().value());
    hub.copyToClipboard(hub.items().value());
    settle();
    ASSERT_EQ(workspace.revealed.size(), 1U);
    EXPECT_EQ(workspace.revealed.front().size(), 2U);
    ASSERT_EQ(clipboardWrites.size(), 1U);
    EXPECT_EQ(clipboardWrites.front().size(), 2U);

    std::filesystem::remove(folder / "kept");
    std::filesystem::remove(folder / "refused");
    // With no file left to act on, neither the clipboard nor the workspace is called, so the
    // clipboard keeps what it held. The items still leave the shelf.
    hub.copyToClipboard(hub.items().value());
    hub.reveal(hub.items().value());
    settle();
    EXPECT_EQ(clipboardWrites.size(), 1U);
    EXPECT_EQ(workspace.revealed.size(), 1U);
    EXPECT_TRUE(ids().empty());
}

TEST_F(ShelfHubTest, EveryLookAtTheFileSystemWaitsForTheBackgroundExecutor) {
    hub.add(files({"a", "b"}));
    // Adding only queues work: no question is asked until the background executor runs, and then
    // there is one for each file.
    EXPECT_EQ(disk.questionCount(), 0);
    background.runUntilIdle();
    EXPECT_EQ(disk.questionCount(), 2);
    EXPECT_TRUE(ids().empty()) << "the answer lands on the main thread";
    main.runUntilIdle();
    EXPECT_EQ(ids().size(), 2U);

    const std::function<void()> actions[] = {
        [&] { hub.open(hub.items().value()); },
        [&] { hub.reveal(hub.items().value()); },
        [&] { hub.copyToClipboard(hub.items().value()); },
        [&] { hub.pruneMissingInBackground(); },
        [&] {
            hub.addFromOpenPanel();
            openPanel.close(files({"c"}));
        },
    };
    for (std::size_t index = 0; index < std::size(actions); ++index) {
        // The count must stand still right after the call and grow only once the executors have
        // run. The actions share one shelf, so their effects add up to the totals checked after
        // the loop.
        const int asked = disk.questionCount();
        actions[index]();
        EXPECT_EQ(disk.questionCount(), asked) << index;
        settle();
        EXPECT_GT(disk.questionCount(), asked) << index;
    }
    EXPECT_EQ(workspace.opened.size(), 2U);
    EXPECT_EQ(workspace.revealed.size(), 1U);
    EXPECT_EQ(clipboardWrites.size(), 1U);
    EXPECT_EQ(ids().size(), 3U);
}

TEST_F(ShelfHubTest, AnActionLeavesItsMissingFilesOnAShelfThatChangedMeanwhile) {
    add({"present", "vanished"});
    std::filesystem::remove(folder / "vanished");
    hub.open(hub.items().value());
    // Running the background alone leaves the finding that the file is missing queued for the main
    // thread. That opens the gap in which the shelf changes. The present file is still opened, but
    // the removal is dropped, as it would take away a file that is back.
    background.runUntilIdle();
    // The file comes back and is dropped again before the answer lands.
    file("vanished");
    add({"vanished"});
    EXPECT_EQ(workspace.opened, std::vector<std::filesystem::path>{id("present")});
    EXPECT_EQ(ids(), (std::vector<std::string>{id("vanished"), id("present")}));
}

TEST_F(ShelfHubTest, ADropFromAFileSystemThatHangsLeavesTheMainThreadTurning) {
    // A real thread takes the place of the hand-run background executor. Locals are destroyed in
    // reverse order, so the shelf and the desktop go first, then the guard opens the gate, and
    // this thread goes last. Declared after the guard, it would be joined with the gate still
    // closed if an assertion left the test early.
    SerialThreadExecutor diskThread;
    // However the test ends, the gate opens before the disk's thread is joined.
    struct OpenGateAtEnd {
        testing_support::ShelfFileSystemStandIn& disk;
        ~OpenGateAtEnd() { disk.openGate(); }
    } openGateAtEnd{disk};
    testing_support::ShelfDesktopStandIns desktop;
    FileShelfHub shelf(8, desktop.dependencies(main, diskThread, disk, clock));
    disk.closeGate();
    shelf.add(files({"a", "b"}));
    // Waits until the disk thread is really held. Otherwise the calls below could run before the
    // question was asked and would show nothing about a hanging disk.
    ASSERT_TRUE(processEventsUntil([&] { return disk.isHoldingAnAnswer(); }, 60000));
    // The island goes on while the disk does not answer.
    shelf.selectAll();
    shelf.beginOutboundDrag();
    shelf.endOutboundDrag();
    main.runUntilIdle();
    EXPECT_TRUE(shelf.items().value().empty());

    disk.openGate();
    // The answer is posted from the other thread, so running the main executor straight after
    // opening the gate could find it still empty.
    ASSERT_TRUE(processEventsUntil([&] { return main.pendingCount() > 0; }, 60000));
    main.runUntilIdle();
    EXPECT_EQ(shelf.items().value().size(), 2U);
}

TEST_F(ShelfHubTest, BackgroundPruneRemovesOnlyWhatTwoLooksFoundMissingOnAnUnchangedShelf) {
    add({"a", "b", "c"});
    std::filesystem::remove(folder / "a");
    std::filesystem::remove(folder / "b");
    const int asked = disk.questionCount();
    hub.pruneMissingInBackground();
    // This pair of runs lands the first look only. It asks about all three files and removes
    // nothing yet; "a" and "b" merely go on to a second look, hence three questions and then two.
    background.runUntilIdle();
    main.runUntilIdle();
    // "b" is back before the second look, which asks about the two missing ones only.
    file("b");
    settle();
    EXPECT_EQ(disk.questionCount(), asked + 3 + 2);
    EXPECT_EQ(ids(), (std::vector<std::string>{id("b"), id("c")}));

    // A shelf that changes while the look runs is left alone.
    std::filesystem::remove(folder / "c");
    hub.pruneMissingInBackground();
    background.runUntilIdle();
    // "d" arrives between the look and its answer, so the missing "c" stays and the shelf holds
    // three items. The next prune meets an unchanged shelf and takes "c" off.
    add({"d"});
    EXPECT_EQ(ids().size(), 3U);
    hub.pruneMissingInBackground();
    settle();
    EXPECT_EQ(ids(), (std::vector<std::string>{id("d"), id("b")}));
}

TEST_F(ShelfHubTest, DragOutRemovesWhatTheOutcomeAndTheSettingAskFor) {
    struct Case {
        ShelfDragOutcome outcome;
        bool removesAfterDragOut;
        bool removed;
    };
    // A moved file leaves the shelf whatever the setting says, a copied one only when the setting
    // asks for it, and a cancelled drag removes nothing even then.
    const Case cases[] = {
        {ShelfDragOutcome::copied, false, false},   {ShelfDragOutcome::copied, true, true},
        {ShelfDragOutcome::moved, false, true},     {ShelfDragOutcome::moved, true, true},
        {ShelfDragOutcome::cancelled, true, false},
    };
    std::vector<bool> told;
    hub.setOnOutboundDragChange([&](bool dragging) { told.push_back(dragging); });
    for (const auto& testCase : cases) {
        told.clear();
        hub.clear();
        add({"a", "b"});
        hub.setRemovesItemsAfterDragOut(testCase.removesAfterDragOut);
        hub.beginOutboundDrag();
        // A second begin without an end between them must not be reported again: the listener is
        // told true once and false once.
        hub.beginOutboundDrag();
        EXPECT_TRUE(hub.isDraggingOut().value());
        hub.completeOutboundDrag({item("a")}, testCase.outcome);
        EXPECT_FALSE(hub.isDraggingOut().value());
        EXPECT_EQ(told, (std::vector<bool>{true, false}));
        EXPECT_EQ(ids().size(), testCase.removed ? 1U : 2U) << static_cast<int>(testCase.outcome);
    }
    told.clear();
    // Completing the drag has already ended it, so a further end tells the listener nothing.
    hub.endOutboundDrag();
    EXPECT_TRUE(told.empty());
}

TEST_F(ShelfHubTest, OneOpenDialogAtATimeItsPicksAreAddedAndTheFrontIsGivenBack) {
    using Request = testing_support::RecordingWorkspaceClient::Request;
    std::vector<int> finished;
    hub.setOnOpenPanelFinished([&](int accepted) { finished.push_back(accepted); });
    applications.frontmost = "org.example.Editor";
    hub.addFromOpenPanel();
    // By the second request the program itself is in front. That request only raises the open
    // dialog and must not replace the noted application, or the editor would not be activated at
    // the close.
    applications.frontmost = "Nimbrel";
    hub.addFromOpenPanel();
    EXPECT_EQ(openPanel.shown, 1);
    EXPECT_EQ(openPanel.raised, 1);
    openPanel.close(FileShelfHub::Paths{file("a"), file("b")});
    settle();
    EXPECT_EQ(applications.requests,
              (std::vector<Request>{{Request::Kind::activateApplication, "org.example.Editor"}}));

    // A cancelled dialog still gives the front back; the program's own windows and no window in front
    // are never given it.
    for (const std::optional<std::string>& front :
         {std::optional<std::string>("Nimbrel"), std::optional<std::string>()}) {
        applications.requests.clear();
        applications.frontmost = front;
        hub.addFromOpenPanel();
        openPanel.close(std::nullopt);
        EXPECT_TRUE(applications.requests.empty());
    }
    // The listener gets the number of files accepted: two for the first dialog and zero for each
    // cancelled one.
    EXPECT_EQ(finished, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(ids().size(), 2U);
}

}  // namespace
}  // namespace nimbrel
