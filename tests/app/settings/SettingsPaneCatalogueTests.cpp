/*
 * Checks what SettingsPaneCatalogue builds for a tab with and without a registered pane, using the
 * environment of SettingsPaneFixture.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/settings/SettingsPaneCatalogue.h"
#include "tests/app/settings/SettingsPaneFixture.h"

namespace nimbrel {
namespace {

TEST(SettingsPaneCatalogueTests, aTabWithoutAPaneShowsItsTitleOnlyAndARegisteredPaneIsBuiltFreshEachTime) {
    SettingsPaneFixture fixture;
    SettingsPaneCatalogue catalogue;
    const auto untitled = catalogue.makePane(SettingsTab::permissions, fixture.environment());
    const auto labels = untitled->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), "Privacy");

    int built = 0;
    // The function runs once per makePane call, not on add or has, so two panes leave built at 2.
    catalogue.add(SettingsTab::permissions, [&](const SettingsPaneEnvironment&) {
        ++built;
        return std::make_unique<QLabel>("own pane");
    });
    EXPECT_TRUE(catalogue.has(SettingsTab::permissions));
    EXPECT_FALSE(catalogue.has(SettingsTab::battery));
    const auto first = catalogue.makePane(SettingsTab::permissions, fixture.environment());
    const auto second = catalogue.makePane(SettingsTab::permissions, fixture.environment());
    // Both panes are still alive here, so different addresses prove two separate widgets.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(built, 2);
    EXPECT_EQ(qobject_cast<QLabel*>(first.get())->text(), "own pane");
}

}  // namespace
}  // namespace nimbrel
