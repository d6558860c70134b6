/*
 * Checks how an audio output gets its symbol and how the current output is found in a routing
 * snapshot. The name is tried first and the transport second, with the laptop flag choosing
 * between the two built-in symbols.
 */
#include "core/lock/LockAudioOutput.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using Transport = SystemAudioTransport;

TEST(LockAudioOutputTests, NamesComeBeforeTransportsAndTheBuiltInOutputFollowsTheBattery) {
    // The Max and Pro names also contain AirPods, so the longer names must win over the plain one.
    // Matching ignores case, as BEATS shows, and a known name overrides even a virtual device.
    const struct {
        const char* name;
        Transport transport;
        bool isLaptop;
        const char* symbol;
    } cases[] = {
        {"Living Room AirPods Max", Transport::bluetooth, true, "airpodsmax"},
        {"My AirPods Pro", Transport::bluetooth, true, "airpodspro"},
        {"AirPods", Transport::networkStream, true, "airpods.gen3"},
        {"Studio BEATS Solo", Transport::usb, true, "beats.headphones"},
        {"Built-in Audio Analog Stereo", Transport::builtIn, true, "laptopcomputer"},
        {"Built-in Audio Analog Stereo", Transport::builtIn, false, "desktopcomputer"},
        {"", Transport::bluetooth, false, "headphones"},
        {"Kitchen", Transport::networkStream, false, "airplayaudio"},
        {"USB DAC", Transport::usb, false, "hifispeaker"},
        {"DELL U2720Q", Transport::display, false, "display"},
        {"Null Output", Transport::virtualDevice, false, "speaker.wave.2.fill"},
        {"Something", Transport::other, false, "speaker.wave.2.fill"},
        {"AirPods loopback", Transport::virtualDevice, false, "airpods.gen3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LockAudioOutput::symbolFor(c.name, c.transport, c.isLaptop), c.symbol) << c.name;
    }
}

TEST(LockAudioOutputTests, TheCurrentOutputIsTheRoutingsSelectedOne) {
    SystemAudioRoutingSnapshot routing{
        .outputs = {{.id = "a", .name = "Speakers", .transport = Transport::builtIn},
                    {.id = "b", .name = "Headset", .transport = Transport::bluetooth, .isSelected = true}},
        .selectedID = "b"};
    // Headset matches no known name, so the symbol comes from the bluetooth transport.
    EXPECT_EQ(LockAudioOutput::current(routing, true),
              (LockAudioOutput{.name = "Headset", .transport = Transport::bluetooth, .symbol = "headphones"}));
    // The second output still has isSelected set, yet nothing is returned: selectedID decides, and
    // an identifier without a matching output gives no result.
    routing.selectedID = "gone";
    EXPECT_EQ(LockAudioOutput::current(routing, true), std::nullopt);
    routing.selectedID.reset();
    EXPECT_EQ(LockAudioOutput::current(routing, true), std::nullopt) << "no default output";
}

}  // namespace
}  // namespace nimbrel
