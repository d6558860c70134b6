#include "app/design/HUDPreferencesModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace nimbrel {
namespace {

struct PreferencesFixture : ::testing::Test {
    HUDPreferencesModel model;
    std::map<std::string, int> notified;
    void SetUp() override {
        model.battery.addObserver([this](const auto&) { ++notified["battery"]; });
        model.bluetooth.addObserver([this](const auto&) { ++notified["bluetooth"]; });
        model.sound.addObserver([this](const auto&) { ++notified["sound"]; });
        model.focus.addObserver([this](const auto&) { ++notified["focus"]; });
        model.network.addObserver([this](const auto&) { ++notified["network"]; });
        model.calendar.addObserver([this](const auto&) { ++notified["calendar"]; });
        model.media.addObserver([this](const auto&) { ++notified["media"]; });
        model.gestures.addObserver([this](const auto&) { ++notified["gestures"]; });
        model.systemPage.addObserver([this](const auto&) { ++notified["systemPage"]; });
        model.timerSourceEnabled.addObserver([this](bool) { ++notified["timerSourceEnabled"]; });
    }
};

TEST_F(PreferencesFixture, TheDefaultDocumentChangesNothing) {
    model.apply(SettingsSchema{});
    EXPECT_TRUE(notified.empty());
}

TEST_F(PreferencesFixture, OnlyTheChangedSectionsNotifyAndOnlyOnce) {
    SettingsSchema settings;
    settings.notifications.sound.showDevice = false;
    model.apply(settings);
    EXPECT_EQ(notified, (std::map<std::string, int>{{"sound", 1}}));
    model.apply(settings);
    EXPECT_EQ(notified, (std::map<std::string, int>{{"sound", 1}}));

    settings.sources.timerEnabled = false;
    settings.appearance.systemPage.showsHeadphones = false;
    settings.appearance.sizeScale = 1.4;  // not mirrored here
    model.apply(settings);
    EXPECT_EQ(notified, (std::map<std::string, int>{{"sound", 1}, {"systemPage", 1}, {"timerSourceEnabled", 1}}));
    EXPECT_FALSE(model.timerSourceEnabled.value());
    EXPECT_FALSE(model.sound.value().showDevice);
}

}  // namespace
}  // namespace nimbrel
