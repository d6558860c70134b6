/*
 * Checks the pure rules that turn a sound server's sinks into the outputs a user picks from. The
 * tests build the sinks by hand, with no server and no event loop. A list of sinks goes in
 * together with the name of the default one; out comes a snapshot of trimmed, sorted outputs
 * without repeats, or a failure when none is left. Further tests cover how a sink's properties
 * decide its transport and its kind, and the way back from a trimmed id to the name the server
 * uses.
 */
#include "core/system/SoundServerRouting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nimbrel {
namespace {

// Leaves the other properties at their defaults, for the tests in which only name and description
// matter.
SoundServerSink sink(std::string name, std::string description) {
    return {.name = std::move(name), .description = std::move(description)};
}

// Keeps the order of the snapshot, so one comparison checks both which outputs are listed and how
// they are sorted.
std::vector<std::string> idsOf(const SystemAudioRoutingSnapshot& snapshot) {
    std::vector<std::string> ids;
    for (const auto& output : snapshot.outputs)
        ids.push_back(output.id);
    return ids;
}

TEST(SoundServerRoutingTest, TransportFollowsBusInterfacePortAndClass) {
    struct Case {
        SoundServerSink sink;
        SystemAudioTransport transport;
    };
    // The port in use can outweigh the bus: a `pci` sink is Bluetooth, USB or display by its port,
    // and built in with an analog one. A port alone is enough for built in too. A bus and class
    // that no rule knows, such as `firewire` with `sound`, end as `other`, just like a sink
    // without properties.
    const std::vector<Case> cases{
        {{.bus = "bluetooth"}, SystemAudioTransport::bluetooth},
        {{.api = "bluez"}, SystemAudioTransport::bluetooth},
        {{.bus = "pci", .activePort = SoundServerPortKind::bluetooth}, SystemAudioTransport::bluetooth},
        {{.api = "raop"}, SystemAudioTransport::networkStream},
        {{.bus = "usb"}, SystemAudioTransport::usb},
        {{.bus = "pci", .activePort = SoundServerPortKind::usb}, SystemAudioTransport::usb},
        {{.bus = "pci", .activePort = SoundServerPortKind::hdmi}, SystemAudioTransport::display},
        {{.deviceClass = "abstract"}, SystemAudioTransport::virtualDevice},
        {{.deviceClass = "filter"}, SystemAudioTransport::virtualDevice},
        {{.bus = "pci", .activePort = SoundServerPortKind::analog}, SystemAudioTransport::builtIn},
        {{.activePort = SoundServerPortKind::speaker}, SystemAudioTransport::builtIn},
        {{.activePort = SoundServerPortKind::headphones}, SystemAudioTransport::builtIn},
        {{.bus = "isa"}, SystemAudioTransport::builtIn},
        {{}, SystemAudioTransport::other},
        {{.bus = "firewire", .deviceClass = "sound"}, SystemAudioTransport::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sink.bus + "/" + c.sink.api + "/" + c.sink.deviceClass);
        EXPECT_EQ(SoundServerRouting::transport(c.sink), c.transport);
    }
}

// What an output plays through: headphones by their form factor first, then the port in use (a built-in
// card's form factor says only that it is built in), then the other form factors, then the connection.
TEST(SoundServerRoutingTest, TheKindOfAnOutputFollowsItsFormFactorPortAndConnection) {
    using enum AudioOutputKind;
    struct Case {
        SoundServerSink sink;
        AudioOutputKind kind;
    };
    // A Bluetooth headset counts as headphones and a Bluetooth speaker as speakers. The connection
    // decides only when nothing better is known, as for `bluez` alone. On the built-in card the
    // headphones port wins over the form factor `internal`, which without a port means speakers.
    // An analog port says too little, so that sink stays unknown although its transport is built
    // in.
    const std::vector<Case> cases{
        {{.bus = "bluetooth", .formFactor = "headset"}, headphones},
        {{.bus = "usb", .formFactor = "headphone"}, headphones},
        {{.bus = "pci", .activePort = SoundServerPortKind::headphones, .formFactor = "internal"}, headphones},
        {{.bus = "pci", .activePort = SoundServerPortKind::speaker, .formFactor = "internal"}, speakers},
        {{.bus = "pci", .activePort = SoundServerPortKind::hdmi}, display},
        {{.bus = "pci", .formFactor = "internal"}, speakers},
        {{.bus = "bluetooth", .formFactor = "speaker"}, speakers},
        {{.formFactor = "tv"}, display},
        {{.api = "bluez"}, bluetooth},
        {{.bus = "usb"}, usb},
        {{.bus = "pci", .activePort = SoundServerPortKind::analog}, unknown},
        {{.deviceClass = "abstract"}, unknown},
        {{}, unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sink.bus + "/" + c.sink.api + "/" + c.sink.formFactor);
        EXPECT_EQ(SoundServerRouting::outputKind(c.sink), c.kind);
    }
}

// The order stays as the default moves, so that the same keys in the picker's menu reach the same output.
TEST(SoundServerRoutingTest, ListsTrimmedNamedOutputsInNaturalOrderWhereverTheDefaultIs) {
    // The first default has spaces around it and must still select "z".
    for (const char* defaultSink : {" z ", "b", "c"}) {
        SCOPED_TRACE(defaultSink);
        // Six sinks give five outputs, because the blank id is dropped. Sink "c" has a blank
        // description, takes the fallback name "Audio output" and so sorts first. By plain
        // character order "Speaker 10" would come before "Speaker 2"; the numbers are compared as
        // numbers.
        const SoundServerSinks sinks{{sink("b", "Speaker 10"), sink("   ", "Blank id"), sink(" a \n", "Speaker 2"),
                                      sink("c", "  \t "), sink("d", "Speaker 2"), sink("z", "Zone")},
                                     defaultSink};
        const auto snapshot = std::get<SystemAudioRoutingSnapshot>(SoundServerRouting::snapshot(sinks, "Audio output"));
        // "Audio output" < "Speaker 2" (a, then d by id) < "Speaker 10" < "Zone".
        EXPECT_EQ(idsOf(snapshot), (std::vector<std::string>{"c", "a", "d", "b", "z"}));
        EXPECT_EQ(snapshot.selectedID, SoundServerRouting::trimmed(defaultSink));
        EXPECT_EQ(snapshot.outputs[0].name, "Audio output");
        EXPECT_EQ(snapshot.outputs[1].name, "Speaker 2");
        // Exactly the output with the selected id may carry the mark, wherever it stands in the
        // list.
        for (const SystemAudioOutput& output : snapshot.outputs) {
            EXPECT_EQ(output.isSelected, output.id == snapshot.selectedID) << output.id;
        }
    }
}

TEST(SoundServerRoutingTest, KeepsTheFirstOfEachIdAfterSorting) {
    // Both carry the trimmed id "x": the one whose name sorts first stays.
    const SoundServerSinks sinks{{sink("x ", "Beta"), sink("x", "Alpha"), sink("y", "Gamma")}, "x"};
    const auto snapshot = std::get<SystemAudioRoutingSnapshot>(SoundServerRouting::snapshot(sinks, "Audio output"));
    EXPECT_EQ(idsOf(snapshot), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(snapshot.outputs[0].name, "Alpha");
}

TEST(SoundServerRoutingTest, NoSelectionOrNoOutput) {
    // An empty default name leaves the selection unset, and the outputs are listed all the same.
    const SoundServerSinks noDefault{{sink("a", "A")}, ""};
    const auto snapshot = std::get<SystemAudioRoutingSnapshot>(SoundServerRouting::snapshot(noDefault, "?"));
    EXPECT_FALSE(snapshot.selectedID);
    // A default that is not in the list is not shown as selected either, so a selected id names an
    // output that is there.
    const SoundServerSinks gone{{sink("a", "A")}, "b"};
    EXPECT_FALSE(std::get<SystemAudioRoutingSnapshot>(SoundServerRouting::snapshot(gone, "?")).selectedID);
    // A list whose only sink has a blank id ends like an empty one, since nothing is left to pick.
    EXPECT_EQ(std::get<SystemControlFailure>(SoundServerRouting::snapshot({{sink(" ", "A")}, ""}, "?")),
              SystemControlFailure::noAudioOutput);
    EXPECT_EQ(std::get<SystemControlFailure>(SoundServerRouting::snapshot({}, "?")),
              SystemControlFailure::noAudioOutput);
}

TEST(SoundServerRoutingTest, FindsTheSinkOfATrimmedId) {
    const SoundServerSinks sinks{{sink(" spaced ", "S"), sink("plain", "P")}, ""};
    // The result is the server's own name with its spaces, not the trimmed id, because the server
    // knows the sink by that name.
    EXPECT_EQ(SoundServerRouting::sinkNamed(sinks, "spaced"), " spaced ");
    // The id asked for is trimmed as well, so a line end after it does no harm.
    EXPECT_EQ(SoundServerRouting::sinkNamed(sinks, "plain\n"), "plain");
    EXPECT_FALSE(SoundServerRouting::sinkNamed(sinks, "gone"));
    // A blank id trims to nothing and finds no sink.
    EXPECT_FALSE(SoundServerRouting::sinkNamed(sinks, "  "));
}

}  // namespace
}  // namespace nimbrel
