/*
 * Drives a shelf card with synthetic pointer input onto the window of a separate process, then
 * checks what that process says it received and what is left on the shelf. The fixture puts two
 * files in a hub and shows the card of the first. A test starts the target with the drop action it
 * takes, notes the shelf's ids, drags, and reads the report. The target answers line by line:
 * "ready" once, then "over", "dropped", the URIs and "end" for a drag. The drag itself consumes
 * "over", so droppedURIs() has to follow it, before another drag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/shelf/FileShelfCard.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/ShelfDragSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/shelf/ShelfFakes.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// Where the other program's window stands, in root coordinates.
const QRect targetGeometry(600, 300, 240, 180);

// Shelf cards dragged out to another program's window by the pointer, over XDND.
class ShelfDragOutOnX11Test : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        // A skip in the base set-up returns only from the base's function, so it has to be asked
        // for here before anything is built.
        if (IsSkipped()) return;
        for (const char* name : {"report.txt", "notes.txt"}) {
            testing_support::writeFile(folder / name, "shelf");
        }
        FileShelfHub::Dependencies dependencies = desktop.dependencies(main, background, disk, clock);
        dependencies.thumbnailScale = 1.0;
        hub = std::make_unique<FileShelfHub>(8, std::move(dependencies));
        hub->add(FileShelfHub::Paths{folder / "report.txt", folder / "notes.txt"});
        // The executors are manual and run nothing until told. Background goes first, so that
        // whatever it posts to main still runs in this pass.
        background.runUntilIdle();
        main.runUntilIdle();
        dragSource = std::make_unique<ShelfDragSource>(*hub);
        card = std::make_unique<FileShelfCard>(appearance, frames, *hub, *dragSource, hub->items().value().front());
        card->setGeometry(QRect(QPoint(100, 100), card->sizeHint()));
        card->show();
        // The press goes to whatever window lies under the pointer, so the card's window has to be
        // exposed on the server before a test starts.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return card->windowHandle() != nullptr && card->windowHandle()->isExposed(); }));
    }

    void TearDown() override {
        // The target is null when the set-up was skipped or failed, since TearDown runs then too.
        // Closing the write channel ends the target's standard input, and the wait gives it time
        // to exit.
        if (target) {
            target->closeWriteChannel();
            target->waitForFinished(testing_support::conditionDeadlineMs);
        }
    }

    // The other program's window, taking drops with `action`.
    void startTarget(const QString& action) {
        target = std::make_unique<QProcess>();
        target->start(QStringLiteral(NIMBREL_DROP_TARGET),
                      {action, QString::number(targetGeometry.x()), QString::number(targetGeometry.y()),
                       QString::number(targetGeometry.width()), QString::number(targetGeometry.height())});
        ASSERT_TRUE(target->waitForStarted(testing_support::conditionDeadlineMs));
        // Waiting for "ready" keeps the drag from beginning before the target can take it.
        ASSERT_EQ(nextLine(), "ready") << target->readAllStandardError().toStdString();
    }

    // The target's next line of report; empty when none came.
    std::string nextLine() {
        // Events are processed while waiting because QProcess takes in the target's output from
        // the event loop.
        if (!testing_support::processEventsUntil([&] { return target->canReadLine(); })) return {};
        return target->readLine().trimmed().toStdString();
    }

    // The person presses the card, moves the pointer onto the other window and lets go there. The steps
    // run from the event loop, also from the drag's own, each once what it waits for is there.
    void dragCardToTarget() {
        const QPoint start = card->mapToGlobal(card->rect().center());
        // QRect counts its last pixel as inside, so 600 to 839 and 300 to 479 give a centre of
        // 719, 389.
        const QPoint end = targetGeometry.center();
        // A step returns false to be tried again at the next tick, and true once it is done.
        std::vector<std::function<bool()>> steps = {
            [&] {
                moveTo(start.x(), start.y());
                xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
                xcb_flush(connection);
                return true;
            },
            [&] {
                if (hub->selectedIDs().value().empty()) return false;
                // With the button held, 12 + 4 makes 16 pixels of Manhattan length, above Qt's
                // default drag distance of 10.
                moveTo(start.x() + 12, start.y() + 4);
                return true;
            },
            [&] {
                if (!hub->isDraggingOut().value()) return false;
                moveTo((start.x() + end.x()) / 2, (start.y() + end.y()) / 2);
                moveTo(end.x(), end.y());
                return true;
            },
            [&] {
                if (!target->canReadLine()) {
                    // Until the target reports, the pointer is sent to 720, 389, one pixel beside
                    // the centre, so that motion still follows its arrival over the window.
                    moveTo(end.x() + 1, end.y());
                    return false;
                }
                over = target->readLine().trimmed().toStdString();
                moveTo(end.x() + 2, end.y() + 1);
                xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
                xcb_flush(connection);
                return true;
            },
        };
        std::size_t next = 0;
        // Declared after the steps and the counter, so it is destroyed before them when an
        // assertion returns early, and its lambda can't reach dead locals.
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (next < steps.size() && steps[next]()) ++next;
        });
        // At most one step completes per tick, so the four take at least 80 ms.
        driver.start(20);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return next == steps.size(); }))
            << "stopped before step " << next;
        driver.stop();
        EXPECT_EQ(over, "over");
        // The target's report and the end of the drag in this process come separately; the shelf
        // is compared only after both.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !hub->isDraggingOut().value(); }));
    }

    // The URIs the target reports for one drop.
    std::vector<std::string> droppedURIs() {
        std::vector<std::string> uris;
        // Any other line, or none in time, gives an empty list. A silence after "dropped" ends the
        // list with the URIs read so far.
        if (nextLine() != "dropped") return uris;
        for (std::string line = nextLine(); !line.empty() && line != "end"; line = nextLine()) {
            uris.push_back(line);
        }
        return uris;
    }

    std::vector<std::string> shelfIDs() const {
        std::vector<std::string> ids;
        for (const FileShelfItem& item : hub->items().value()) {
            ids.push_back(item.id);
        }
        return ids;
    }

    std::string uri(const FileShelfItem& item) const {
        // The id serves as the file's local path. Encoding matters for the comparison: a space in
        // the path becomes %20.
        return QUrl::fromLocalFile(QString::fromStdString(item.id)).toEncoded().toStdString();
    }

    testing_support::ScratchFolder folder;
    ManualExecutor main;
    ManualExecutor background;
    LocalShelfFileSystem disk;
    ManualWallClock clock{WallInstant::referenceDate()};
    testing_support::ShelfDesktopStandIns desktop;
    testing_support::FakeSystemAppearance systemAppearance;
    AppearanceModel appearance{systemAppearance};
    FrameClock frames;
    // Members are destroyed from the last up, so the card goes before the drag source and the hub
    // it was built with, and the hub before its executors, disk and clock.
    std::unique_ptr<FileShelfHub> hub;
    std::unique_ptr<ShelfDragSource> dragSource;
    std::unique_ptr<FileShelfCard> card;
    std::unique_ptr<QProcess> target;
    std::string over;
};

TEST_F(ShelfDragOutOnX11Test, ACopyToAnotherProgramHandsOverTheFileAndKeepsItUnlessTheSettingRemovesIt) {
    startTarget(QStringLiteral("copy"));
    const FileShelfItem dragged = card->item();
    const std::vector<std::string> before = shelfIDs();

    dragCardToTarget();
    EXPECT_EQ(droppedURIs(), std::vector<std::string>{uri(dragged)});
    EXPECT_EQ(shelfIDs(), before);

    hub->setRemovesItemsAfterDragOut(true);
    dragCardToTarget();
    EXPECT_EQ(droppedURIs(), std::vector<std::string>{uri(dragged)});
    // The card was made for the front item, so of two ids only the back one remains.
    EXPECT_EQ(shelfIDs(), std::vector<std::string>{before.back()});
}

// The removal setting is left untouched here: the move action alone takes the item off.
TEST_F(ShelfDragOutOnX11Test, AMoveToAnotherProgramTakesTheFileOffTheShelf) {
    startTarget(QStringLiteral("move"));
    const FileShelfItem dragged = card->item();

    const std::vector<std::string> before = shelfIDs();

    dragCardToTarget();
    EXPECT_EQ(droppedURIs(), std::vector<std::string>{uri(dragged)});
    EXPECT_EQ(shelfIDs(), std::vector<std::string>{before.back()});
}

}  // namespace
}  // namespace nimbrel
