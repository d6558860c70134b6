/*
 * Builds the about page with its callbacks given or left null and reads the result from the widget
 * tree. A null update callback leaves the page without that button; the buttons that exist are
 * clicked to see that each reaches its callback once.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

#include "app/settings/AboutView.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

QStringList texts(const QWidget& view) {
    QStringList found;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        found << label->text();
    }
    return found;
}

TEST(AboutViewTests, showsTheNameAndVersionAndOffersTheUpdateCheckOnlyWhereOneExists) {
    // Qt needs its application object before the first widget is created.
    testing_support::qtApplication();
    int welcomes = 0;
    int checks = 0;
    AboutView withoutCheck({.showWelcome = [&] { ++welcomes; }, .checkForUpdates = nullptr});
    EXPECT_TRUE(texts(withoutCheck).contains("Nimbrel"));
    // Exactly one label has to match, in a form such as "Version 1.2 (34)".
    EXPECT_TRUE(texts(withoutCheck).filter(QRegularExpression(R"(^Version \S+ \(\S+\)$)")).size() == 1)
        << texts(withoutCheck).join(" | ").toStdString();
    EXPECT_EQ(withoutCheck.checkForUpdatesButton(), nullptr);
    withoutCheck.showWelcomeButton().click();
    EXPECT_EQ(welcomes, 1);

    AboutView withCheck({.showWelcome = nullptr, .checkForUpdates = [&] { ++checks; }});
    ASSERT_NE(withCheck.checkForUpdatesButton(), nullptr);
    EXPECT_EQ(withCheck.checkForUpdatesButton()->text(), "Check for Updates…");
    withCheck.checkForUpdatesButton()->click();
    EXPECT_EQ(checks, 1);
}

}  // namespace
}  // namespace nimbrel
