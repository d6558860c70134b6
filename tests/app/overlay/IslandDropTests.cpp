// Files dragged onto the island: which items count, the page shown during the drag and after it, the
// store's inputs, and the widget side's refusal of drags without files.
#include "app/overlay/IslandDropHandler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "app/design/HUDNavigationModel.h"
#include "app/overlay/IslandDropAdapter.h"
#include "app/overlay/IslandDropPolicy.h"
#include "tests/app/shell/HUDStoreFixture.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingFileShelfClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using Paths = std::vector<std::filesystem::path>;

// The path goes through QString as UTF-8, so a name with other bytes would not survive the trip.
// The test that needs such a name percent-encodes its raw bytes into a URL instead of calling
// this.
QUrl fileURL(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

// The store and navigation model take real state changes, while the shelf client just records what
// it is handed, so a test can check page, mode and additions after driving the handler directly.
class IslandDropTest : public testing_support::HUDStoreFixture {
protected:
    IslandDropTest() {
        testing_support::qtApplication();
        // The stream is a temporary, so it is closed and its byte written by the end of the
        // statement.
        std::ofstream(folder / "first.txt") << "1";
        std::ofstream(folder / "second.txt") << "2";
        std::filesystem::create_directory(folder / "album");
        apply(HUDInput::activate());
        // The starting page must differ from the shelf, or a return to it after a drag could not
        // be told from staying put.
        navigation.selectPage(HUDPage::today);
    }

    testing_support::ScratchFolder folder;
    HUDNavigationModel navigation;
    testing_support::RecordingFileShelfClient shelf;
    std::vector<bool> targeted;
    // Declared last because it is built on the members above: they must exist before it and
    // outlive it.
    IslandDropHandler handler{*store, navigation, shelf, [this](bool on) { targeted.push_back(on); }};
};

TEST_F(IslandDropTest, TakesTheLocalFileURLsAsTheirPathsByteForByteInDropOrder) {
    // A name that is not valid UTF-8, as a file manager puts it in the drag.
    const std::filesystem::path latin1 = folder / "caf\xe9 menu.txt";
    // Four of the six survive. The https link goes, and so does the file URL that names a host.
    // The missing file stays, as does the folder. In the encoded URL the byte E9 becomes %E9 and
    // the space %20, while slashes are kept as separators.
    const QList<QUrl> urls{
        fileURL(folder / "second.txt"),
        QUrl("https://example.com/a.txt"),
        QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(latin1.native()).toPercentEncoding("/")),
        QUrl("file://server.example/share/a.txt"),
        fileURL(folder / "missing.txt"),
        fileURL(folder / "album")};
    // Whether the files are there is the shelf's to find out, away from the main thread.
    EXPECT_EQ(IslandDropPolicy::droppedFiles(urls),
              (Paths{folder / "second.txt", latin1, folder / "missing.txt", folder / "album"}));
    EXPECT_FALSE(IslandDropPolicy::carriesFiles({QUrl("https://example.com/a.txt")}));
}

TEST_F(IslandDropTest, ADragThatLeavesShowsTheShelfMeanwhileAndTheFormerPageAfterwards) {
    handler.entered();
    settle();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::shelf);
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::files);
    EXPECT_TRUE(mode().isOpen());

    handler.exited();
    settle();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);
    // The remembered page has to be emptied once used, or a later drag could return to a stale
    // one.
    EXPECT_FALSE(navigation.pageBeforeDragSession);
    EXPECT_EQ(targeted, (std::vector<bool>{true, false}));
    EXPECT_FALSE(mode().isOpen());
    EXPECT_TRUE(shelf.additions.empty());
}

// No exit is sent here: the drop itself ends the targeting, which is why `targeted` still finishes
// with false. Both paths arrive as one addition, in drop order.
TEST_F(IslandDropTest, ADropStaysOnTheShelfAndHandsItTheFiles) {
    handler.entered();
    EXPECT_TRUE(handler.performDrop({fileURL(folder / "first.txt"), fileURL(folder / "second.txt")}));
    settle();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::shelf);
    EXPECT_FALSE(navigation.pageBeforeDragSession);
    EXPECT_EQ(targeted, (std::vector<bool>{true, false}));
    EXPECT_EQ(shelf.additions, (std::vector<Paths>{{folder / "first.txt", folder / "second.txt"}}));
}

TEST_F(IslandDropTest, ADropWithoutLocalFilesIsRefusedAsAnExit) {
    handler.entered();
    EXPECT_FALSE(handler.performDrop({QUrl("file://server.example/share/a.txt")}));
    // There is no settle before this check, so the former page must be back by the time
    // performDrop returns.
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);
    EXPECT_TRUE(shelf.additions.empty());
}

// Events are sent straight to the widget and handled before sendEvent returns, so no window or
// real drag is needed. Constructing the adapter is what turns on the widget's drop acceptance.
TEST_F(IslandDropTest, TheWidgetRefusesDragsWithoutFilesAndDropsTheOthersAsCopies) {
    QWidget island;
    IslandDropAdapter adapter(island, handler);
    EXPECT_TRUE(island.acceptDrops());

    QMimeData text;
    text.setText("hello");
    QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&island, &textEnter);
    EXPECT_FALSE(textEnter.isAccepted());
    // The refused drag must not reach the handler, which would have reported targeting and
    // switched the page.
    EXPECT_TRUE(targeted.empty());
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);

    // The events keep a pointer to this object rather than a copy, so it has to outlive both of
    // them.
    QMimeData files;
    files.setUrls({fileURL(folder / "first.txt")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&island, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The source offers copy and move. Choosing copy matters because a source told that its files
    // were moved may delete the originals.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&island, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(shelf.additions, (std::vector<Paths>{{folder / "first.txt"}}));
}

}  // namespace
}  // namespace nimbrel
