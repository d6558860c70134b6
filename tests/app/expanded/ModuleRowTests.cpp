/*
 * Checks how an expanded module row is put together: whether it has a badge, which body view its
 * content gets, and how badge and spacing follow the size scale. Events from EventBuilder go into
 * a ModuleRowView, whose badge, body and layout are then inspected. The text each body shows is
 * tested apart from the widgets through the static textOf functions, and wrapping is tested on
 * real MessageView objects by asking for their height at a given width.
 */
#include "app/expanded/ModuleRowView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <QHBoxLayout>

#include "app/design/DesignTokens.h"
#include "app/expanded/MessageView.h"
#include "app/expanded/ModuleBadgeView.h"
#include "app/expanded/ModulePresentation.h"
#include "app/expanded/ModuleRowLayout.h"
#include "app/expanded/PresentationOnlyModuleView.h"
#include "app/expanded/TaskSummaryView.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

// The scale is limited to 0.8 to 1.6 before it multiplies the base sizes of 30 and 9. So 0.5 gives
// 30 * 0.8 = 24 and 9 * 0.8 = 7.2, and 2 gives 48 and 14.4. NaN ends up at the lower limit rather
// than spreading into the layout.
TEST(ModuleRowLayoutTest, BadgeAndSpacingFollowTheClampedScale) {
    struct Case {
        double scale, badge, spacing;
    };
    const Case cases[] = {{0.5, 24, 7.2},      {0.8, 24, 7.2}, {1, 30, 9},
                          {1.25, 37.5, 11.25}, {2, 48, 14.4},  {std::nan(""), 24, 7.2}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ModuleRowLayout::badgeSide.at(c.scale), c.badge) << c.scale;
        EXPECT_DOUBLE_EQ(ModuleRowLayout::spacing.at(c.scale), c.spacing) << c.scale;
    }
}

// Adds nothing to the base fixture; it gives these tests their own suite name. The appearance and
// setSizeScale() they use are inherited.
class ModuleRowTest : public ExpandedViewFixture {};

TEST_F(ModuleRowTest, BadgeCarriesTheSymbolAndTintExceptForMediaAndBluetooth) {
    struct Case {
        std::string name;
        HUDContent content;
        bool badge;
    };
    const Case cases[] = {
        {"volume", VolumeContent{.level = 0.8}, true},
        {"finished timer", TimerContent{.phase = TimerContent::Phase::finished}, true},
        {"tasks", TaskContent{.todayCount = 1}, true},
        {"message", MessageContent{.title = "Hi", .symbolName = "folder"}, true},
        {"media", MediaContent{.title = "Song"}, false},
        {"bluetooth", BluetoothAudioContent{.deviceName = "Pods", .symbolName = "airpodspro"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HUDEvent event = EventBuilder{.content = c.content}.build();
        const ModuleRowView row({appearance}, event);
        // An assertion rather than an expectation, because the lines below dereference the badge
        // and must not run on a null pointer.
        ASSERT_EQ(row.badge() != nullptr, c.badge);
        if (c.badge) {
            EXPECT_EQ(row.badge()->symbol(), ModulePresentation::symbol(event));
            EXPECT_EQ(row.badge()->tint(), DesignTokens::tint(&event));
            // 30 by 30 is the badge's side at a scale of 1.
            EXPECT_EQ(row.badge()->sizeHint(), QSize(30, 30));
        }
    }
}

TEST_F(ModuleRowTest, ContentKindsWithoutTheirOwnViewShowTheirPresentation) {
    const HUDEvent tasks = EventBuilder{.kind = HUDKind::tasks, .content = TaskContent{.todayCount = 3}}.build();
    const HUDEvent message = EventBuilder::message(4).build();
    // The row is a temporary that lives until the end of this statement, so its body may only be
    // compared here and not kept. qobject_cast gives null for any other view class.
    EXPECT_NE(qobject_cast<TaskSummaryView*>(ModuleRowView({appearance}, tasks).moduleBody()), nullptr);
    EXPECT_NE(qobject_cast<MessageView*>(ModuleRowView({appearance}, message).moduleBody()), nullptr);

    // The row's badge already shows the symbol; a row without a badge shows it in the stand-in.
    const HUDEvent calendar =
        EventBuilder{.kind = HUDKind::calendar, .content = CalendarContent{.title = "Standup"}}.build();
    const HUDEvent media = EventBuilder{.kind = HUDKind::media, .content = MediaContent{.title = "Song"}}.build();
    // These rows are named variables because their bodies are read again further down.
    const ModuleRowView calendarRow({appearance}, calendar);
    const ModuleRowView mediaRow({appearance}, media);
    const auto* calendarBody = qobject_cast<PresentationOnlyModuleView*>(calendarRow.moduleBody());
    const auto* mediaBody = qobject_cast<PresentationOnlyModuleView*>(mediaRow.moduleBody());
    ASSERT_NE(calendarBody, nullptr);
    ASSERT_NE(mediaBody, nullptr);
    // Only the end is compared, since the event's start time comes first in the line and its text
    // depends on the locale and zone.
    EXPECT_TRUE(calendarBody->text().lines.front().text.endsWith("Standup"));
    EXPECT_EQ(calendarBody->text().symbol, std::nullopt);
    EXPECT_EQ(mediaBody->text().symbol, QString("music.note"));
    // The builder's default event is a volume. Asking for its text directly, with no row and so no
    // badge around it, keeps the symbol in the text.
    const HUDEvent volume = EventBuilder{}.build();
    EXPECT_EQ(PresentationOnlyModuleView::textOf(volume, ModuleVariant::full).symbol, QString("speaker.wave.2.fill"));
}

// The row is built once and must follow later scale changes by itself. The layout's spacing is a
// whole number: 9 * 1.6 = 14.4 becomes 14, and 0.5 is raised to 0.8, so 7.2 becomes 7.
TEST_F(ModuleRowTest, FollowsTheSizeScale) {
    const ModuleRowView row({appearance}, EventBuilder{}.build());
    EXPECT_EQ(row.layout()->spacing(), 9);
    setSizeScale(1.6);
    EXPECT_EQ(row.badge()->sizeHint(), QSize(48, 48));
    EXPECT_EQ(row.layout()->spacing(), 14);
    setSizeScale(0.5);
    EXPECT_EQ(row.badge()->sizeHint(), QSize(24, 24));
    EXPECT_EQ(row.layout()->spacing(), 7);
}

TEST(TaskSummaryTextTest, TitleThenOverdueElseListName) {
    const TaskItem rent{.title = "Pay rent", .listName = "Home"};
    // The highlighted task also has a list name, yet the overdue count takes the second line.
    const ModuleText overdue =
        TaskSummaryView::textOf({.todayCount = 4, .overdueCount = 2, .highlight = rent}, ModuleVariant::row);
    ASSERT_EQ(overdue.lines.size(), 2u);
    // The extra parentheses keep the preprocessor from splitting the braced values at their commas
    // into separate macro arguments.
    EXPECT_EQ(overdue.lines[0], (ModuleTextLine{"Pay rent", 12, QFont::DemiBold, DesignTokens::textPrimary, 1}));
    EXPECT_EQ(overdue.lines[1], (ModuleTextLine{"2 overdue", 11, QFont::Medium, DesignTokens::tintError, 0}));
    EXPECT_EQ(overdue.accessibleName, "Pay rent, 2 overdue");

    // With nothing overdue the list name "Home" moves into the second line. The full variant also
    // enlarges the title from 12 to 14 and allows it two lines instead of one.
    const ModuleText listed = TaskSummaryView::textOf({.todayCount = 1, .highlight = rent}, ModuleVariant::full);
    ASSERT_EQ(listed.lines.size(), 2u);
    EXPECT_EQ(listed.lines[0], (ModuleTextLine{"Pay rent", 14, QFont::DemiBold, DesignTokens::textPrimary, 2}));
    EXPECT_EQ(listed.lines[1], (ModuleTextLine{"Home", 11, QFont::Normal, DesignTokens::textSecondary, 1}));

    // Without a highlighted task the count is the only line. The size is asserted first, as in the
    // cases above, so that indexing cannot run past the end.
    const ModuleText counted = TaskSummaryView::textOf({.todayCount = 5}, ModuleVariant::row);
    ASSERT_EQ(counted.lines.size(), 1u);
    EXPECT_EQ(counted.lines[0].text, "5 tasks today");
}

// An empty detail and an absent one are different: the first still produces a second line, the
// second does not. The accessible name skips the empty detail, so it is "Saved" with no trailing
// comma.
TEST(MessageTextTest, AnEmptyDetailKeepsItsLineAndNoDetailHasNone) {
    const ModuleText emptyDetail = MessageView::textOf({.title = "Saved", .detail = ""}, ModuleVariant::full);
    ASSERT_EQ(emptyDetail.lines.size(), 2u);
    EXPECT_EQ(emptyDetail.lines[0], (ModuleTextLine{"Saved", 12, QFont::DemiBold, DesignTokens::textPrimary, 2}));
    EXPECT_EQ(emptyDetail.lines[1], (ModuleTextLine{"", 11, QFont::Normal, DesignTokens::textSecondary, 3}));
    EXPECT_EQ(emptyDetail.accessibleName, "Saved");
    EXPECT_EQ(MessageView::textOf({.title = "Saved"}, ModuleVariant::row).lines.size(), 1u);
}

TEST_F(ModuleRowTest, TextsWrapToTheirLineLimit) {
    const std::string longTitle = "A title far too long for one line of a narrow module view, and then some";
    const MessageView oneLine(appearance, {.title = "Saved"}, ModuleVariant::full);
    const MessageView emptyDetail(appearance, {.title = "Saved", .detail = ""}, ModuleVariant::full);
    const MessageView longRow(appearance, {.title = longTitle}, ModuleVariant::row);
    const MessageView longFull(appearance, {.title = longTitle}, ModuleVariant::full);
    // The height of a one-line title at this width is the measure for the comparisons below, which
    // avoids fixed pixel heights that would change with the installed fonts.
    const int line = oneLine.heightForWidth(120);
    EXPECT_GT(emptyDetail.heightForWidth(120), line + 10) << "the empty detail takes a line";
    EXPECT_EQ(longRow.heightForWidth(120), line);
    // Narrow enough to need more than two lines, the title is cut off at two; the tolerance of 1
    // absorbs rounding of the line height. At a width of 2000 the same view needs one line, so the
    // limit is a maximum and not a reserved height.
    EXPECT_NEAR(longFull.heightForWidth(120), 2 * line, 1) << "two lines at most in the full size";
    EXPECT_EQ(longFull.heightForWidth(2000), line);
}

}  // namespace
}  // namespace nimbrel
