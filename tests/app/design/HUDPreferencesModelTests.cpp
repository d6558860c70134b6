/*
 * Checks that applying a settings document notifies only the sections whose values differ from
 * those held. The fixture subscribes to ten observable sections and counts calls by name, and the
 * tests compare the whole map, so an unexpected notification fails as surely as a missing one.
 */
#include "app/design/HUDPreferencesModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace nimbrel {
namespace {

struct PreferencesFixture : ::testing::Test {
    HUDPreferencesModel model;
    std::map<std::string, int> notified;
    // Declared last, so the subscriptions are destroyed before the map and model their callbacks
    // depend on.
    std::vector<Subscription> observations;
    void SetUp() override {
        observe("battery", model.battery());
        observe("bluetooth", model.bluetooth());
        observe("sound", model.sound());
        observe("focus", model.focus());
        observe("network", model.network());
        observe("calendar", model.calendar());
        observe("media", model.media());
        observe("gestures", model.gestures());
        observe("systemPage", model.systemPage());
        observe("timerSourceEnabled", model.timerSourceEnabled());
    }
    template <typename T>
    void observe(const std::string& name, ObservableReader<T> value) {
        // The name is captured by value because the callback outlives this call. A key enters the
        // map only at its first notification, so an empty map means no observer ran.
        observations.push_back(value.addObserver([this, name](const T&) { ++notified[name]; }));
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

    // The document still carries the earlier sound change. Its count must stay at 1, because it
    // equals what the model already holds.
    settings.sources.timerEnabled = false;
    settings.appearance.systemPage.showsHeadphones = false;
    settings.appearance.sizeScale = 1.4;  // not mirrored here
    model.apply(settings);
    EXPECT_EQ(notified, (std::map<std::string, int>{{"sound", 1}, {"systemPage", 1}, {"timerSourceEnabled", 1}}));
    EXPECT_FALSE(model.timerSourceEnabled().value());
    EXPECT_FALSE(model.sound().value().showDevice);
}

}  // namespace
}  // namespace nimbrel
