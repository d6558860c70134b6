#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/shelf/ShelfHubFixture.h"

namespace nimbrel {
namespace {

using testing_support::ShelfHubTest;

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
        hub.clear();
        hub.add(urls(names("old", testCase.alreadyOnShelf)));
        const auto before = ids();
        hub.add(urls(testCase.added));
        EXPECT_EQ(hub.lastAddResult().value(), testCase.result) << testCase.added.size();
        if (testCase.added.empty()) {
            EXPECT_EQ(ids(), before);
            continue;
        }
        EXPECT_EQ(ids().front(), id(testCase.added.front()));
        EXPECT_LE(ids().size(), 8U);
    }
    EXPECT_FALSE(hub.lastAddResult().value()->didAddAnything());
}

TEST_F(ShelfHubTest, RejectsWhatIsNoExistingReadableFileOrFolder) {
    const auto fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto unreadable = file("unreadable");
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    std::filesystem::create_directory(folder / "folder");
    const QList<QUrl> input{QUrl("https://example.org/a.txt"),
                            QUrl::fromLocalFile(QString::fromStdString((folder / "absent").string())),
                            QUrl::fromLocalFile(QString::fromStdString(fifo.string())),
                            QUrl::fromLocalFile(QString::fromStdString(unreadable.string())),
                            QUrl::fromLocalFile(QString::fromStdString((folder / "folder").string())),
                            url("a")};
    const bool root = ::geteuid() == 0;
    EXPECT_EQ(hub.add(input), root ? 3 : 2);
    EXPECT_EQ(hub.lastAddResult().value()->rejectedCount, root ? 3 : 4);
    EXPECT_TRUE(item("folder").isDirectory);
    EXPECT_FALSE(item("folder").byteSize.has_value());
    EXPECT_EQ(item("a").byteSize, 1);
    EXPECT_EQ(item("a").addedAt, clock.now());
}

TEST_F(ShelfHubTest, ALinkAndItsTargetBecomeOneItemUnderTheTargetsPath) {
    std::filesystem::create_symlink(file("target"), folder / "link");
    const QList<QUrl> input{QUrl::fromLocalFile(QString::fromStdString((folder / "link").string())), url("target")};
    EXPECT_EQ(hub.add(input), 1);
    EXPECT_EQ(ids(), std::vector<std::string>{id("target")});
    EXPECT_EQ(hub.lastAddResult().value()->rejectedCount, 1);
}

TEST_F(ShelfHubTest, ACapacityBelowOneHoldsOneItem) {
    struct SmallShelf : ShelfHubTest {
        SmallShelf() : ShelfHubTest(0) {}
        void TestBody() override {}
    } shelf;
    shelf.hub.add(shelf.urls({"a", "b"}));
    EXPECT_EQ(shelf.hub.maximumItemCount(), 1);
    EXPECT_EQ(shelf.ids(), std::vector<std::string>{shelf.id("a")});
}

TEST_F(ShelfHubTest, PicturesOfDisplacedAndReaddedItemsAreMadeAgain) {
    hub.add(urls(names("old", 7)));
    const auto ask = [&](const std::string& name) { return hub.thumbnails().thumbnail(item(name), QSizeF(48, 48)); };
    ask("old0");
    ask("old6");
    ask("old5");
    ASSERT_EQ(thumbnails.requests.size(), 3U);
    // old6 falls off the end; old5 comes back to the front.
    hub.add(urls({"new0", "old5", "new1"}));
    EXPECT_EQ(thumbnails.cancelled, (std::set<std::uint64_t>{2, 3}));
    ask("old5");
    EXPECT_EQ(thumbnails.requests.size(), 4U);
}

TEST_F(ShelfHubTest, SelectionFollowsTheAnchorThroughTogglesRangesAndRemovals) {
    hub.add(urls({"a", "b", "c", "d"}));
    const auto selection = [&] { return hub.selectedIDs().value(); };

    hub.extendSelection(item("c"));
    EXPECT_EQ(selection(), std::set<std::string>{id("c")});
    hub.extendSelection(item("a"));
    EXPECT_EQ(selection(), (std::set<std::string>{id("a"), id("b"), id("c")}));

    // Toggling off the anchor moves it to the first selected item in shelf order.
    hub.toggleSelection(item("c"));
    hub.extendSelection(item("d"));
    EXPECT_EQ(selection(), (std::set<std::string>{id("a"), id("b"), id("c"), id("d")}));

    hub.selectOnly(item("b"));
    hub.toggleSelection(item("b"));
    EXPECT_TRUE(selection().empty());
    hub.extendSelection(item("c"));
    EXPECT_EQ(selection(), std::set<std::string>{id("c")});

    // Removing the anchor's item moves the anchor to the first selected item.
    hub.selectOnly(item("a"));
    hub.toggleSelection(item("c"));
    hub.toggleSelection(item("d"));
    hub.toggleSelection(item("a"));
    hub.toggleSelection(item("a"));
    hub.remove(id("a"));
    hub.extendSelection(item("b"));
    EXPECT_EQ(selection(), (std::set<std::string>{id("b"), id("c")}));

    EXPECT_EQ(hub.actionTargets(item("d")).size(), 1U);
    EXPECT_EQ(hub.actionTargets(item("b")).size(), 2U);
    EXPECT_EQ(hub.actionTargets(std::nullopt).size(), 2U);
    hub.clearSelection();
    EXPECT_TRUE(hub.actionTargets(std::nullopt).empty());
    hub.selectAll();
    EXPECT_EQ(hub.selectedItems().size(), 3U);
}

TEST_F(ShelfHubTest, RemovingNothingKeepsTheAddResultAndRemovingStrangersClearsIt) {
    hub.add(urls({"a"}));
    hub.remove(FileShelfHub::IDs{});
    EXPECT_TRUE(hub.lastAddResult().value().has_value());
    hub.remove(id("not on the shelf"));
    EXPECT_FALSE(hub.lastAddResult().value().has_value());
    EXPECT_EQ(ids().size(), 1U);
}

TEST_F(ShelfHubTest, ActionsNeverTouchMissingFilesAndTakeThemOffTheShelf) {
    hub.add(urls({"kept", "vanished", "pipe", "refused"}));
    std::filesystem::remove(folder / "vanished");
    std::filesystem::remove(folder / "pipe");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    workspace.refused.insert(std::filesystem::path(id("refused")));

    EXPECT_EQ(hub.open(hub.items().value()), 1);
    for (const auto& opened : workspace.opened) {
        EXPECT_NE(opened.filename(), "vanished");
        EXPECT_NE(opened.filename(), "pipe");
    }
    EXPECT_EQ(ids(), (std::vector<std::string>{id("kept"), id("refused")}));

    EXPECT_EQ(hub.reveal(hub.items().value()), 2);
    ASSERT_EQ(workspace.revealed.size(), 1U);
    EXPECT_EQ(workspace.revealed.front().size(), 2U);

    std::filesystem::remove(folder / "kept");
    std::filesystem::remove(folder / "refused");
    EXPECT_EQ(hub.copyToPasteboard(hub.items().value()), 0);
    EXPECT_TRUE(clipboardWrites.empty());
    EXPECT_TRUE(ids().empty());
}

TEST_F(ShelfHubTest, CopyCountsOnlyWhenTheClipboardTookTheFiles) {
    hub.add(urls({"a", "b"}));
    EXPECT_EQ(hub.copyToPasteboard(hub.items().value()), 2);
    clipboardAccepts = false;
    EXPECT_EQ(hub.copyToPasteboard(hub.items().value()), 0);
    ASSERT_EQ(clipboardWrites.size(), 2U);
    EXPECT_EQ(clipboardWrites.front().size(), 2U);
}

TEST_F(ShelfHubTest, BackgroundPruneRemovesOnlyWhatTwoProbesFoundMissingOnAnUnchangedShelf) {
    hub.add(urls({"a", "b", "c"}));
    std::filesystem::remove(folder / "a");
    std::filesystem::remove(folder / "b");
    hub.pruneMissingInBackground();
    background.runUntilIdle();
    main.runUntilIdle();
    // "b" is back before the second look.
    file("b");
    background.runUntilIdle();
    main.runUntilIdle();
    EXPECT_EQ(probeCalls, 2);
    EXPECT_EQ(ids(), (std::vector<std::string>{id("b"), id("c")}));

    // A shelf that changes while the probe runs is left alone.
    std::filesystem::remove(folder / "c");
    hub.pruneMissingInBackground();
    background.runUntilIdle();
    hub.add(urls({"d"}));
    main.runUntilIdle();
    background.runUntilIdle();
    main.runUntilIdle();
    EXPECT_EQ(ids().size(), 3U);
    EXPECT_EQ(hub.pruneMissing(), 1);
    EXPECT_EQ(ids(), (std::vector<std::string>{id("d"), id("b")}));
}

TEST_F(ShelfHubTest, DragOutRemovesWhatTheOutcomeAndTheSettingAskFor) {
    struct Case {
        ShelfDragOutcome outcome;
        bool removesAfterDragOut;
        bool removed;
    };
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
        hub.add(urls({"a", "b"}));
        hub.setRemovesItemsAfterDragOut(testCase.removesAfterDragOut);
        hub.beginOutboundDrag();
        hub.beginOutboundDrag();
        EXPECT_TRUE(hub.isDraggingOut().value());
        hub.completeOutboundDrag({item("a")}, testCase.outcome);
        EXPECT_FALSE(hub.isDraggingOut().value());
        EXPECT_EQ(told, (std::vector<bool>{true, false}));
        EXPECT_EQ(ids().size(), testCase.removed ? 1U : 2U) << static_cast<int>(testCase.outcome);
    }
    told.clear();
    hub.endOutboundDrag();
    EXPECT_TRUE(told.empty());
}

TEST_F(ShelfHubTest, OneOpenDialogAtATimeItsPicksAreAddedAndTheFrontIsGivenBack) {
    using Request = RecordingWorkspaceClient::Request;
    std::vector<int> finished;
    hub.setOnOpenPanelFinished([&](int accepted) { finished.push_back(accepted); });
    applications.frontmost = "org.example.Editor";
    hub.addFromOpenPanel();
    applications.frontmost = "Nimbrel";
    hub.addFromOpenPanel();
    EXPECT_EQ(openPanel.shown, 1);
    EXPECT_EQ(openPanel.raised, 1);
    openPanel.close(FileShelfHub::Paths{file("a"), file("b")});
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
    EXPECT_EQ(finished, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(ids().size(), 2U);
}

}  // namespace
}  // namespace nimbrel
