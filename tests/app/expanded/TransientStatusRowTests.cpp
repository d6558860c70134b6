/*
 * Builds a transient status row for one event at a time and checks which parts it has and where
 * they sit. The fixture supplies the appearance and the clock, and the dispatcher works over a
 * recording workspace client. One table of cases drives a single test body, in which the expected
 * action bar selects the layout checks.
 */
#include "app/expanded/TransientStatusRowView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/design/IslandPillButton.h"
#include "app/expanded/HUDActionBar.h"
#include "app/expanded/ModuleRowView.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

class TransientStatusRowTest : public ExpandedViewFixture {
protected:
    testing_support::RecordingWorkspaceClient workspace;
    ComponentRegistry owners;
    // Declared after `workspace` and `owners`, since members are initialised in declaration order
    // and this initialiser uses both.
    ActionDispatcher dispatcher{workspace, owners};
};

TEST_F(TransientStatusRowTest, ButtonsFollowTheModuleRowExceptForTimerEvents) {
    const std::vector<HUDActionDescriptor> actions{{"join", HUDActionKind::joinMeeting("https://meet.example/x"), true},
                                                   {"dismiss", HUDActionKind::dismiss(), false}};
    struct Case {
        std::string name;
        HUDKind kind;
        HUDContent content;
        std::vector<HUDActionDescriptor> actions;
        bool bar;
    };
    // The timer case carries the same two actions as the calendar case, so its missing bar comes
    // from the kind of event and not from an empty list.
    const Case cases[] = {
        {"calendar with actions", HUDKind::calendar, CalendarContent{.title = "Review"}, actions, true},
        {"timer with actions", HUDKind::timer, TimerContent{.phase = TimerContent::Phase::running}, actions, false},
        {"message without actions", HUDKind::appMessage, MessageContent{.title = "Hi"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HUDEvent event = EventBuilder{.kind = c.kind, .content = c.content, .actions = c.actions}.build();
        TransientStatusRowView row({appearance, &dispatcher}, clock, dispatcher, event);
        ASSERT_NE(row.moduleRow(), nullptr);
        // Fatal on a mismatch, because the branch below dereferences the bar whenever the case
        // expects one.
        ASSERT_EQ(row.actionBar() != nullptr, c.bar);
        row.resize(520, row.sizeHint().height());
        row.show();
        EXPECT_EQ(row.moduleRow()->x(), 10) << "padding 10 at scale 1";
        EXPECT_EQ(row.moduleRow()->y(), (row.height() - row.moduleRow()->height()) / 2);
        if (c.bar) {
            EXPECT_EQ(row.actionBar()->actions(), c.actions);
            // QRect::right() is left + width - 1, so in a row 520 wide the last column before the
            // padding is 520 - 1 - 10 = 509.
            EXPECT_EQ(row.actionBar()->geometry().right(), row.width() - 1 - 10) << "at the trailing end";
            EXPECT_EQ(row.actionBar()->width(), row.actionBar()->sizeHint().width()) << "at its own width";
        } else {
            EXPECT_EQ(row.moduleRow()->geometry().right(), row.width() - 1 - 10);
        }
    }
}

}  // namespace
}  // namespace nimbrel
