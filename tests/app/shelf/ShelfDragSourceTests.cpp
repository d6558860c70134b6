/*
 * Checks both ends of a drag out of the shelf: the data and actions it offers, and the outcome
 * read from the action the receiver performed. It also checks when a drag is refused. The hub
 * tests fill the shelf through their fixture, and none of them runs a real drag.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "app/shelf/ShelfDragSource.h"
#include "tests/app/shelf/ShelfHubFixture.h"

namespace nimbrel {
namespace {

using testing_support::ShelfHubTest;

TEST(ShelfDragSourceTests, TheReceiversActionGivesTheOutcome) {
    struct Case {
        Qt::DropAction performed;
        ShelfDragOutcome outcome;
    };
    // A link leaves the file in place, so it counts as copied.
    const Case cases[] = {
        {Qt::IgnoreAction, ShelfDragOutcome::cancelled}, {Qt::CopyAction, ShelfDragOutcome::copied},
        {Qt::LinkAction, ShelfDragOutcome::copied},      {Qt::MoveAction, ShelfDragOutcome::moved},
        {Qt::TargetMoveAction, ShelfDragOutcome::moved},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ShelfDragSource::outcome(testCase.performed), testCase.outcome) << testCase.performed;
    }
    EXPECT_EQ(ShelfDragSource::offeredActions(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
}

TEST_F(ShelfHubTest, ADragCarriesTheFilesAsURIsAndAsTheDesktopsCopiedFiles) {
    add({"one file", "two"});
    // No QDrag takes over the data here, so the test must delete it.
    const std::unique_ptr<QMimeData> data(ShelfDragSource::mimeData(hub.items().value()));
    ASSERT_EQ(data->urls().size(), 2);
    EXPECT_EQ(data->urls().front().toLocalFile().toStdString(), id("one file"));
    const QByteArray copied = data->data(QStringLiteral("x-special/gnome-copied-files"));
    // The word "copy" comes first, then one encoded URL per line, with no line break at the end.
    EXPECT_EQ(copied, "copy\n" + data->urls()[0].toEncoded() + "\n" + data->urls()[1].toEncoded());
}

TEST_F(ShelfHubTest, NoDragStartsWhileAnotherRunsOrWithoutItems) {
    add({"a"});
    ShelfDragSource source(hub);
    QWidget widget;
    EXPECT_FALSE(source.drag(widget, {}, QPixmap()));
    // Marks a drag as running in the hub alone, which is enough to refuse the next.
    hub.beginOutboundDrag();
    EXPECT_FALSE(source.drag(widget, hub.items().value(), QPixmap()));
    EXPECT_TRUE(source.draggedItems().empty());
    EXPECT_EQ(ids().size(), 1U);
}

}  // namespace
}  // namespace nimbrel
