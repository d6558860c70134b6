// The simulated cue client writes what it plays into the simulated system's sounds section.
#include <gtest/gtest.h>

#include <vector>

#include "platform/simulated/SimulatedSoundCueClient.h"

namespace nimbrel {
namespace {

TEST(SimulatedSoundCueClient, RecordsTheLastKnownCueAndTheCount) {
    SimulatedSystem system;
    std::vector<SimulatedSection> touched;
    // The subscription has to be kept in a variable: once it is dropped, no further changes are
    // heard.
    const Subscription watching = system.observe([&touched](const std::vector<SimulatedSection>& changed) {
        touched.insert(touched.end(), changed.begin(), changed.end());
    });
    SimulatedSoundCueClient client(system);

    EXPECT_TRUE(client.play("glass-tick", 0.6));
    // The cue is the same as before, so only the higher count makes this a change that observers
    // hear about.
    EXPECT_TRUE(client.play("glass-tick", 0.6));
    client.stop();
    EXPECT_FALSE(client.play("no-such-cue", 0.6));

    EXPECT_EQ(system.state().sounds, (SimulatedSoundsState{.lastCue = "glass-tick", .playCount = 2}));
    // Two entries for four calls: neither stopping nor the refused cue touched the state.
    EXPECT_EQ(touched, (std::vector{SimulatedSection::sounds, SimulatedSection::sounds}));
}

}  // namespace
}  // namespace nimbrel
