#include "platform/accessibility/LiveStatusAnnouncer.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// What assistive technologies read of the element. (The name change is posted through Qt, which
// passes it on only while a screen reader listens, so a test sees the element, not the post.)
TEST(LiveStatusAnnouncer, EachAnnouncementBecomesTheNameOfANotificationInTheApplicationsTree) {
    testing_support::qtApplication();
    LiveStatusAnnouncer announcer;
    QAccessibleInterface* element =
        QAccessible::queryAccessibleInterface(const_cast<LiveStatusElement*>(&announcer.element()));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->parent(), QAccessible::queryAccessibleInterface(qApp));
    EXPECT_EQ(element->childCount(), 0);

    announcer.announce("Timer done", AnnouncementPriority::medium);
    EXPECT_EQ(element->text(QAccessible::Name), "Timer done");
    EXPECT_EQ(element->role(), QAccessible::Notification);
    EXPECT_FALSE(element->state().invisible);

    announcer.announce("Battery low", AnnouncementPriority::high);
    EXPECT_EQ(element->text(QAccessible::Name), "Battery low");
    EXPECT_EQ(element->role(), QAccessible::AlertMessage) << "a high priority interrupts";

    announcer.announce("Download finished", AnnouncementPriority::low);
    EXPECT_EQ(element->role(), QAccessible::Notification);
}

// The announcer registers its own element's interface and installs no accessibility factory of its own:
// another element stays unknown to the accessibility tree.
TEST(LiveStatusAnnouncer, InstallsNoFactoryForOtherElements) {
    testing_support::qtApplication();
    const LiveStatusAnnouncer announcer;
    LiveStatusElement stray;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&stray), nullptr);
    EXPECT_NE(QAccessible::queryAccessibleInterface(const_cast<LiveStatusElement*>(&announcer.element())), nullptr);
}

}  // namespace
}  // namespace nimbrel
