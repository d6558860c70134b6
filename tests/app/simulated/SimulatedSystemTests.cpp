/*
 * Checks the shared state that simulated clients read and change, first its notifications and then
 * its rules for applications. An update runs an edit on the state, and observers are called with
 * the list of sections that came out different, before the update returns. An observer hears
 * changes for as long as its subscription is held. The last test works on the applications section
 * alone, without a system around it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {
namespace {

using Sections = std::vector<SimulatedSection>;

TEST(SimulatedSystem, NotifiesOnceWithTheSectionsAChangeTouched) {
    SimulatedSystem system;
    std::vector<Sections> notifications;
    auto subscription = system.observe([&](const Sections& changed) { notifications.push_back(changed); });

    // Two sections change in one update, which makes a single notification. It lists applications
    // first although the version was written first, so the list does not follow the order of the
    // writes.
    system.update([](SimulatedSystemState& state) {
        state.operatingSystem.majorVersion = 26;
        state.applications.installed = {"org.gnome.Music"};
    });
    system.update([](SimulatedSystemState& state) { state.operatingSystem.majorVersion = 26; });

    // An assertion, because the next line reads the first notification.
    ASSERT_EQ(notifications.size(), 1u) << "a write of the same value notifies nobody";
    EXPECT_EQ(notifications[0], (Sections{SimulatedSection::applications, SimulatedSection::operatingSystem}));
    EXPECT_EQ(system.state().operatingSystem.majorVersion, 26);
}

TEST(SimulatedSystem, DroppedSubscriptionsHearNothingAndMayOutliveTheSystem) {
    int calls = 0;
    // Declared outside the block, so it is dropped only after the system is gone and must cope
    // with that.
    Subscription survivor;
    {
        SimulatedSystem system;
        auto dropped = system.observe([&](const Sections&) { ++calls; });
        survivor = system.observe([&](const Sections&) { ++calls; });
        dropped = {};
        system.update([](SimulatedSystemState& state) { state.operatingSystem.majorVersion = 1; });
    }
    // The one call comes from the surviving subscription; the other was dropped before the update.
    EXPECT_EQ(calls, 1);
}

TEST(SimulatedSystem, ObserversMayChangeTheSystemAndUnsubscribeWhileNotified) {
    SimulatedSystem system;
    Subscription subscription;
    int calls = 0;
    subscription = system.observe([&](const Sections&) {
        ++calls;
        // Drops the observer from inside its own call, before the nested update. Were it still
        // subscribed, the nested change would call it again and the count would be two. The
        // callback goes on using its captures afterwards, so the function must stay alive until it
        // returns.
        subscription = {};
        system.update([](SimulatedSystemState& state) { state.applications.installed = {"x"}; });
    });
    system.update([](SimulatedSystemState& state) { state.operatingSystem.majorVersion = 2; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(system.state().applications.installed, std::vector<std::string>{"x"});
}

TEST(SimulatedApplicationsState, OpensActivatesAndTerminatesByApplicationID) {
    SimulatedApplicationsState applications;
    applications.installed = {"org.gnome.Music", "org.gnome.Calendar"};
    // A copy to compare with, since a refused request must leave every field as it was, not just
    // the frontmost one.
    const SimulatedApplicationsState untouched = applications;

    EXPECT_FALSE(applications.open("com.spotify.Client")) << "not installed";
    EXPECT_FALSE(applications.activate("org.gnome.Music")) << "not running";
    EXPECT_EQ(applications, untouched);

    EXPECT_TRUE(applications.open("org.gnome.Music"));
    EXPECT_TRUE(applications.open("org.gnome.Calendar"));
    EXPECT_TRUE(applications.open("org.gnome.Music")) << "opening a running application brings it forward";
    // Opening Music a second time neither adds it again nor moves it; only the frontmost
    // application changes.
    EXPECT_EQ(applications.running, (std::vector<std::string>{"org.gnome.Music", "org.gnome.Calendar"}));
    EXPECT_EQ(applications.frontmost, "org.gnome.Music");

    applications.terminate("org.gnome.Calendar");
    EXPECT_EQ(applications.frontmost, "org.gnome.Music") << "a background application quits quietly";
    // This one is in front, and with nothing else running the front becomes empty.
    applications.terminate("org.gnome.Music");
    EXPECT_TRUE(applications.running.empty());
    EXPECT_EQ(applications.frontmost, std::nullopt);
}

}  // namespace
}  // namespace nimbrel
