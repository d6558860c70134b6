/*
 * Checks that the action bar makes a row of buttons from descriptors and that a click reaches the
 * owner of the action. The path is a real one: button, dispatcher, component registry, then a
 * timer that writes down what it was asked to do. The tests read that list, or the buttons'
 * titles, shortcuts and positions.
 */
#include "app/expanded/HUDActionBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QKeySequence>

#include "app/design/IslandPillButton.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

class RecordingTimer final : public TimerActionTarget {
public:
    std::vector<std::string> calls;

    bool actionsAvailable() const override { return true; }
    void startTimer(Duration total) override { calls.push_back("start " + std::to_string(total.wholeSeconds())); }
    void pauseTimer() override { calls.push_back("pause"); }
    void resumeTimer() override { calls.push_back("resume"); }
    void cancelTimer() override { calls.push_back("cancel"); }
    void extendTimer(Duration amount) override { calls.push_back("extend " + std::to_string(amount.wholeSeconds())); }
};

class HUDActionBarTest : public ExpandedViewFixture {
protected:
    // The default member initialisers have run before this body, so timer already holds the object
    // that is registered.
    HUDActionBarTest() { owners.provide<TimerActionTarget>(timer); }

    testing_support::RecordingWorkspaceClient workspace;
    ComponentRegistry owners;
    std::shared_ptr<RecordingTimer> timer = std::make_shared<RecordingTimer>();
    ActionDispatcher dispatcher{workspace, owners};
};

TEST_F(HUDActionBarTest, PressingAButtonHandsItsDescriptorToTheDispatcher) {
    HUDActionBar bar(appearance, clock, dispatcher,
                     {{"timer.extend", HUDActionKind::timerExtend(Duration::seconds(300)), false},
                      {"timer.pause", HUDActionKind::timerPause(), true}});
    ASSERT_EQ(bar.buttons().size(), 2u);
    // The buttons are clicked in reverse order, so the recorded calls show that each one carries
    // its own descriptor.
    bar.buttons()[1]->click();
    bar.buttons()[0]->click();
    EXPECT_EQ(timer->calls, (std::vector<std::string>{"pause", "extend 300"}));
}

TEST_F(HUDActionBarTest, OneButtonPerDescriptorInOrderOnlyThePrimaryAnswersReturn) {
    HUDActionBar bar(appearance, clock, dispatcher,
                     {{"a", HUDActionKind::dismiss(), false},
                      {"b", HUDActionKind::timerStart(Duration::seconds(90)), true},
                      {"c", HUDActionKind::dismiss(), false}});
    ASSERT_EQ(bar.buttons().size(), 3u);
    QStringList titles, ids;
    for (const IslandPillButton* button : bar.buttons()) {
        titles << button->title();
        ids << button->objectName();
        EXPECT_EQ(button->isPrimary(), button->objectName() == "b");
        // Return must belong to one button alone, since Qt treats a shortcut shared by several
        // enabled buttons as ambiguous.
        EXPECT_EQ(button->shortcut().isEmpty(), !button->isPrimary());
    }
    // The 90 seconds are shown as whole minutes, rounded down to 1.
    EXPECT_EQ(titles, (QStringList{"Dismiss", "1 min", "Dismiss"})) << "the same kind twice gives two alike buttons";
    EXPECT_EQ(ids, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(bar.buttons()[1]->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(bar.accessibleName(), "Actions");

    bar.resize(bar.sizeHint().width() + 100, bar.sizeHint().height());
    bar.show();
    EXPECT_LT(bar.buttons()[0]->geometry().right(), bar.buttons()[1]->geometry().left());
    // QRect's right() is left + width − 1, so the gap between two neighbours needs one more taken
    // off.
    EXPECT_EQ(bar.buttons()[1]->geometry().left() - bar.buttons()[0]->geometry().right() - 1, HUDActionBar::spacing);
    EXPECT_EQ(bar.buttons()[0]->x(), 0) << "the spare width stays at the end";
}

TEST_F(HUDActionBarTest, NoActionsGiveAnEmptyRow) {
    const HUDActionBar bar(appearance, clock, dispatcher, {});
    EXPECT_TRUE(bar.buttons().empty());
    EXPECT_EQ(bar.sizeHint().width(), 0);
}

}  // namespace
}  // namespace nimbrel
