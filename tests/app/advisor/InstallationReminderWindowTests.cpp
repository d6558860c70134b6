/*
 * Shows the real reminder window and checks its layout, its buttons and how it reports answers.
 * One vector collects the actions through both presentations, so its length tells which steps
 * counted as an answer: two clicks, no entry for orderOut(), and one for closing.
 */
#include "app/advisor/InstallationReminderWindowPresenter.h"

#include <gtest/gtest.h>

#include <vector>

#include <QLabel>
#include <QPushButton>

#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// Matches the exact text and skips buttons that are not visible; gives null when none fits, which
// the caller must check.
QPushButton* buttonTitled(const QWidget& window, const QString& title) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == title && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

TEST(InstallationReminderWindowTest, ShowsTheReminderAndReportsItsButtonsAndItsClosing) {
    testing_support::qtApplication();
    InstallationReminderWindowPresenter presenter;
    EXPECT_FALSE(presenter.isVisible());
    presenter.orderOut();  // nothing to hide yet

    std::vector<InstallationReminderAction> actions;
    presenter.present([&](InstallationReminderAction action) { actions.push_back(action); });
    ASSERT_NE(presenter.window(), nullptr);
    EXPECT_TRUE(presenter.isVisible());
    EXPECT_EQ(presenter.window()->windowTitle(), QStringLiteral("Install Nimbrel on this computer"));
    EXPECT_EQ(presenter.window()->width(), 500);
    QPushButton* ok = buttonTitled(*presenter.window(), QStringLiteral("OK"));
    QPushButton* silence = buttonTitled(*presenter.window(), QStringLiteral("Don't Show Again"));
    ASSERT_TRUE(ok && silence);
    // The message shows whole, and the buttons follow it at the layout's spacing, with no empty band
    // between them, and end the window at its margin.
    const QLabel* message = nullptr;
    for (const QLabel* label : presenter.window()->findChildren<QLabel*>()) {
        if (label->text() == InstallationReminderTexts::current().message) message = label;
    }
    ASSERT_NE(message, nullptr);
    // A wrapped label needs heightForWidth() pixels at its actual width; anything less would cut
    // off the text.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    // The label's lower edge is mapped to window coordinates, while geometry() is relative to the
    // button's parent, so the comparison relies on the button sitting directly in the window.
    const int messageBottom = message->mapTo(presenter.window(), QPoint(0, message->height())).y();
    EXPECT_LE(ok->geometry().top() - messageBottom, 24);
    // QRect::bottom() is the last row inside the button: in a window 200 high with bottom() at
    // 170, the result is 30 though 29 rows lie beneath.
    EXPECT_LE(presenter.window()->height() - ok->geometry().bottom(), 30);
    EXPECT_TRUE(ok->isDefault()) << "Return presses the primary button";
    ok->click();
    silence->click();

    presenter.orderOut();
    EXPECT_FALSE(presenter.isVisible());
    EXPECT_EQ(actions.size(), 2U) << "hiding the window is no answer";

    QWidget* const window = presenter.window();
    presenter.present([&](InstallationReminderAction action) { actions.push_back(action); });
    EXPECT_EQ(presenter.window(), window) << "the window is kept";
    EXPECT_TRUE(presenter.isVisible());
    window->close();
    // The window is already closed here, so this second call must add nothing: 2 clicks + 1
    // closing = 3 actions.
    window->close();
    EXPECT_EQ(actions, (std::vector{InstallationReminderAction::primary, InstallationReminderAction::secondary,
                                    InstallationReminderAction::dismissed}))
        << "closing is told once";
}

}  // namespace
}  // namespace nimbrel
