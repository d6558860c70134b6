// The volume source over a recording audio output client, on a manual clock and a hand-run main
// executor: baselines, the states that peek and those that do not, untrusted volumes, the generation
// of each binding, the requests and the capability report.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/VolumeSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/MessageContent.h"
#include "core/time/ManualTimeSource.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/CaseName.h"
#include "tests/support/NonFiniteValues.h"
#include "tests/support/RecordingAudioOutputClient.h"

namespace nimbrel {
namespace {

using Phase = SystemSourcePhase;

// Builds an output that is present (isAvailable is fixed to true); the absent one comes from
// AudioOutputState::noOutputDevice(). The volume goes in unchecked, so a test can hand over 7.5,
// -3 or not-a-number and see what the source makes of it.
AudioOutputState output(std::string name, std::optional<double> volume, bool muted = false,
                        AudioOutputKind kind = AudioOutputKind::unknown) {
    return {.deviceName = std::move(name), .scalarVolume = volume, .isMuted = muted, .isAvailable = true, .kind = kind};
}

// The main executor runs only when a test drains it with runUntilIdle, so what goes through it,
// such as the collector's work, shows up only after a drain. The source is created but not
// started: a test calls startWith, or start itself when it needs to look at the time before the
// first report.
class VolumeSourceTest : public ::testing::Test {
protected:
    // Moves the clock off its starting value, so that a time read from it can be told from that
    // value.
    VolumeSourceTest() { clock.advance(Duration::seconds(100)); }
    // The stop ends the stream, and the drain then lets the detached collector finish while the
    // executor still exists. Some tests have already stopped the source, so a second stop must do
    // no harm.
    ~VolumeSourceTest() override {
        source->stop();
        main.runUntilIdle();
    }

    // Takes a new stream, as the coordinator does, starts the source and sets the baseline.
    void startWith(const AudioOutputState& baseline) {
        // A second startWith in one test gets an empty stream of its own, so events and the
        // finished mark of the earlier run do not leak into its checks.
        received = std::make_shared<testing_support::Stream>();
        // The collector is in place before the start, so no event can come ahead of it. Nobody
        // waits for the detached task; it shares ownership of the stream it fills.
        spawn(testing_support::collect(source->events(), received)).detach();
        source->start();
        // The true marks this as the first state of a binding, which sets the baseline and does
        // not peek.
        client->report(baseline, true);
        main.runUntilIdle();
    }
    // Reports a later state, without the mark of a first one, and drains the executor, so the
    // collected events can be checked as soon as this returns.
    void report(const AudioOutputState& state) {
        client->report(state);
        main.runUntilIdle();
    }
    // Keys in order of arrival. Comparing the whole list also catches an extra or repeated event,
    // not only a missing one.
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const auto& event : received->events)
            result.push_back(event.semanticKey());
        return result;
    }
    const SystemStatusHub::VolumeSnapshot& hubVolume() const { return hub->volume().value(); }

    // The source is handed the clock and this executor as plain objects, so both are declared
    // before it and are destroyed after it.
    ManualExecutor main;
    ManualTimeSource clock;
    std::shared_ptr<SystemStatusHub> hub = std::make_shared<SystemStatusHub>();
    std::shared_ptr<testing_support::RecordingAudioOutputClient> client =
        std::make_shared<testing_support::RecordingAudioOutputClient>();
    // The false means that the desktop does not announce devices itself, so the source peeks for a
    // new one. The test of the other case replaces this source with one created with true.
    std::shared_ptr<VolumeSource> source = VolumeSource::create(clock, hub, client, false, main);
    std::shared_ptr<testing_support::Stream> received;
};

// Starts by hand instead of through startWith, because the loading phase can be seen only between
// the start and the first report. The baseline is muted at 0.9, which shows that muting leaves the
// level as it is.
TEST_F(VolumeSourceTest, TheFirstStateIsASilentBaselineThatTheHubShows) {
    source->start();
    EXPECT_EQ(hubVolume(), (SystemStatusHub::VolumeSnapshot{Phase::loading, std::nullopt}));
    EXPECT_EQ(client->starts, 1);
    received = std::make_shared<testing_support::Stream>();
    spawn(testing_support::collect(source->events(), received)).detach();

    client->report(output("Speakers", 0.9, true), true);
    main.runUntilIdle();

    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(hubVolume().phase, Phase::ready);
    EXPECT_EQ(hubVolume().value, (VolumeContent{.level = 0.9, .isMuted = true, .deviceName = "Speakers"}));
    EXPECT_EQ(source->capabilities(),
              (SourceCapabilities{.sourceID = SourceID::volume(), .state = CapabilityState::active}));
}

TEST_F(VolumeSourceTest, AVolumeChangePeeksWithTheStateAsItsContent) {
    startWith(output("Speakers", 0.5));
    // Moves the clock from 100 to 103 seconds past its starting value after the baseline, so
    // createdAt matches only if it is read when the change is reported, not at the start.
    clock.advance(Duration::seconds(3));
    report(output("Speakers", 0.75));

    ASSERT_EQ(received->events.size(), 1u);
    const HUDEvent& event = received->events.front();
    EXPECT_EQ(event.sourceID(), SourceID::volume());
    EXPECT_EQ(event.kind(), HUDKind::volume);
    EXPECT_EQ(event.semanticKey(), "volume.default");
    EXPECT_EQ(event.priority(), HUDPriority::normal);
    EXPECT_EQ(event.content(), HUDContent(VolumeContent{.level = 0.75, .isMuted = false, .deviceName = "Speakers"}));
    EXPECT_EQ(event.createdAt(), clock.now());
    EXPECT_EQ(event.peekDuration(), Duration::milliseconds(1600));
    EXPECT_EQ(event.staleAfter(), Duration::seconds(5));
    EXPECT_EQ(event.sensitivity(), DataSensitivity::personalMetadata);
    EXPECT_TRUE(event.actions().empty());
}

TEST_F(VolumeSourceTest, ANewOutputDevicePeeksOnceAsConnectedAndItsNextLevelChangeAsVolume) {
    startWith(output("Speakers", 0.5));
    // The level changes with the device: only the device is announced.
    report(output("Headphones", 0.3, false, AudioOutputKind::headphones));
    // The headphones are now the state to compare with, so the name is the same and 0.3 to 0.4
    // counts as a volume change.
    report(output("Headphones", 0.4, false, AudioOutputKind::headphones));

    EXPECT_EQ(keys(), (std::vector<std::string>{"audio.device", "volume.default"}));
    const HUDEvent& device = received->events.front();
    EXPECT_EQ(device.kind(), HUDKind::volume);
    EXPECT_EQ(device.content(),
              HUDContent(MessageContent{.title = "Headphones", .detail = "Connected", .symbolName = "headphones"}));
    EXPECT_EQ(device.peekDuration(), Duration::seconds(3));
    EXPECT_EQ(device.staleAfter(), Duration::seconds(10));
}

// The peek of a new output shows what it plays through, and a speaker where the server does not say.
TEST_F(VolumeSourceTest, ANewOutputsPeekShowsItsKindAndASpeakerWhereItIsNotKnown) {
    struct Case {
        const char* name;
        AudioOutputKind kind;
        const char* symbol;
    };
    // Each row has a name different from the one before it, and from the baseline's "Before",
    // since it is the change of name that brings the device peek. The level stays at 0.5
    // throughout.
    const Case cases[] = {
        {"Headphones", AudioOutputKind::headphones, "headphones"},
        {"Speakers", AudioOutputKind::speakers, "speaker.wave.2.fill"},
        {"HDMI-Output", AudioOutputKind::display, "display"},
        {"USB Audio", AudioOutputKind::usb, "cable.connector"},
        {"Bluetooth Speaker", AudioOutputKind::bluetooth, "dot.radiowaves.left.and.right"},
        {"Output", AudioOutputKind::unknown, "speaker.wave.2.fill"},
    };
    startWith(output("Before", 0.5));
    for (const Case& c : cases) {
        report(output(c.name, 0.5, false, c.kind));
        // Guards back(), which must not be called on an empty list. Events pile up over the rows,
        // so from the second row on it is the title below that tells a new peek from the previous
        // one.
        ASSERT_FALSE(received->events.empty()) << c.name;
        EXPECT_EQ(received->events.back().content(),
                  HUDContent(MessageContent{.title = c.name, .detail = "Connected", .symbolName = c.symbol}))
            << c.name;
    }
}

TEST_F(VolumeSourceTest, ADesktopThatAnnouncesDevicesItselfGetsNoDevicePeekButStillVolumePeeks) {
    // Replaces the fixture's source before it was ever started, so only this one binds to the
    // client.
    source = VolumeSource::create(clock, hub, client, true, main);
    startWith(output("Speakers", 0.5));
    // Name and level both change here, yet nothing is announced: the level that came with the
    // device is not passed off as a volume change. The next report, 0.3 to 0.4 under the same
    // name, is one.
    report(output("Headphones", 0.3));
    EXPECT_TRUE(received->events.empty());
    report(output("Headphones", 0.4));
    EXPECT_EQ(keys(), (std::vector<std::string>{"volume.default"}));
}

// One report after the baseline, and what it announces.
struct TransitionCase {
    const char* name;
    AudioOutputState baseline;
    AudioOutputState next;
    // The semantic key of the one event expected, or nullopt where the report must pass in
    // silence.
    std::optional<std::string> announced;
};

using testing_support::PrintTo;

class VolumeTransitionTest : public VolumeSourceTest, public testing::WithParamInterface<TransitionCase> {};

TEST_P(VolumeTransitionTest, AnnouncesOnlyARealChange) {
    startWith(GetParam().baseline);
    report(GetParam().next);
    const auto expected = GetParam().announced ? std::vector<std::string>{*GetParam().announced}
                                               : std::vector<std::string>{};
    EXPECT_EQ(keys(), expected);
}

// The same visible name in two encodings: one code point for the accented letter, or a plain e
// followed by a combining accent. The bytes differ, so a bytewise comparison would take them for
// two devices and announce "audio.device".
const std::string composedName = "Caf\u00e9 speakers";
const std::string decomposedName = "Cafe\u0301 speakers";
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
using testing_support::infinity;

// The out-of-range rows start at the limit they are clamped to: 1.7 becomes 1.0, which equals the
// baseline, so nothing changed. The not-a-number row starts without a level for the same reason;
// compared raw, not-a-number differs even from itself and would look like a change each time. The
// row with two spellings of a name also moves the level from 0.5 to 0.6, so that a volume event
// proves the names matched.
INSTANTIATE_TEST_SUITE_P(
    Reports, VolumeTransitionTest,
    testing::Values(
        TransitionCase{"SameState", output("Speakers", 0.5), output("Speakers", 0.5), std::nullopt},
        TransitionCase{"MuteAlone", output("Speakers", 0.5), output("Speakers", 0.5, true), "volume.default"},
        TransitionCase{"LevelAppears", output("Speakers", std::nullopt), output("Speakers", 0.5), "volume.default"},
        TransitionCase{"LevelGoes", output("Speakers", 0.5), output("Speakers", std::nullopt), "volume.default"},
        TransitionCase{"CanonicallyEqualNameIsTheSameDevice", output(composedName, 0.5), output(decomposedName, 0.6),
                       "volume.default"},
        TransitionCase{"NotANumberReadsAsNoLevel", output("Speakers", std::nullopt), output("Speakers", notANumber),
                       std::nullopt},
        TransitionCase{"InfinityReadsAsNoLevel", output("Speakers", std::nullopt), output("Speakers", infinity),
                       std::nullopt},
        TransitionCase{"AboveOneIsFullVolume", output("Speakers", 1.0), output("Speakers", 1.7), std::nullopt},
        TransitionCase{"BelowZeroIsSilence", output("Speakers", 0.0), output("Speakers", -0.2), std::nullopt},
        TransitionCase{"FromNoOutput", AudioOutputState::noOutputDevice(), output("Speakers", 0.5), std::nullopt}),
    testing_support::CaseName());

TEST_F(VolumeSourceTest, UntrustedVolumesReachTheHubAndTheEventsClampedOrAsNoLevel) {
    // From 0.5 the level known to the source goes to 1.0, then 0.0, then none. Each step is a real
    // change after clamping, which is why exactly three events are expected below.
    startWith(output("Speakers", 0.5));
    report(output("Speakers", 7.5));
    EXPECT_EQ(hubVolume().value->level, 1.0);
    report(output("Speakers", -3));
    EXPECT_EQ(hubVolume().value->level, 0.0);
    report(output("Speakers", notANumber));
    EXPECT_EQ(hubVolume().value->level, std::nullopt);
    EXPECT_EQ(source->capabilities().detail, "current output device has no scalar volume");

    ASSERT_EQ(received->events.size(), 3u);
    std::vector<std::optional<double>> levels;
    for (const auto& event : received->events)
        levels.push_back(std::get<VolumeContent>(event.content()).level);
    EXPECT_EQ(levels, (std::vector<std::optional<double>>{1.0, 0.0, std::nullopt}));
}

TEST_F(VolumeSourceTest, WithoutAnOutputTheHubIsUnavailableRequestsAreIgnoredAndItsReturnIsABaseline) {
    startWith(output("Speakers", 0.5));
    report(AudioOutputState::noOutputDevice());

    EXPECT_EQ(hubVolume(), (SystemStatusHub::VolumeSnapshot{Phase::unavailable, std::nullopt}));
    EXPECT_EQ(source->capabilities(), (SourceCapabilities{.sourceID = SourceID::volume(),
                                                          .state = CapabilityState::unsupported,
                                                          .detail = "no default audio output available"}));
    source->setVolume(0.2);
    source->toggleMute();
    EXPECT_TRUE(client->volumeWrites.empty());
    EXPECT_EQ(client->muteToggles, 0);

    // Name and level both differ from the speakers before the gap, and still nothing peeks. The
    // empty list also covers the loss itself, reported above.
    report(output("Headphones", 0.8));
    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(hubVolume().phase, Phase::ready);
}

TEST_F(VolumeSourceTest, RequestsReachTheClientOnlyWhileRunningWithAnOutputAndAFiniteLevel) {
    source->start();
    source->setVolume(0.2);  // no state yet
    source->toggleMute();
    // The executor is not drained in this test: the source takes over a reported state during the
    // call, so the requests below already find an output.
    client->report(output("Speakers", 0.5), true);
    source->setVolume(notANumber);
    source->setVolume(infinity);
    // Passed on as 1.4, not clamped to 1.0: a request is checked only for being finite, while
    // clamping applies to the levels the client reports.
    source->setVolume(1.4);
    source->toggleMute();
    EXPECT_EQ(client->volumeWrites, std::vector<double>{1.4});
    EXPECT_EQ(client->muteToggles, 1);
    // Neither request changes what the source knows: the client's report does.
    EXPECT_EQ(source->lastState()->scalarVolume, 0.5);

    source->stop();
    source->setVolume(0.3);
    source->toggleMute();
    EXPECT_EQ(client->volumeWrites.size(), 1u);
    EXPECT_EQ(client->muteToggles, 1);
}

TEST_F(VolumeSourceTest, ReportsOfAStoppedOrReplacedBindingAreDropped) {
    startWith(output("Speakers", 0.5));
    // A kept copy of the handler lets the test deliver a report late, after its binding has been
    // replaced or stopped.
    const auto firstBinding = client->handler();

    // Rebinding stops the client and starts it again but keeps the last state, so 0.5 still stands
    // when the old handler's 0.9 is dropped.
    source->rebindAfterWake();
    EXPECT_EQ(client->stops, 1);
    EXPECT_EQ(client->starts, 2);
    firstBinding(output("Speakers", 0.9), false);
    EXPECT_EQ(source->lastState()->scalarVolume, 0.5);
    // The new binding's first state only renews the baseline.
    client->report(output("Speakers", 0.6), true);
    main.runUntilIdle();
    EXPECT_TRUE(received->events.empty());

    const auto secondBinding = client->handler();
    source->stop();
    secondBinding(output("Speakers", 0.1), false);
    // The stream's end reaches the collector through the executor, so finished is set only after
    // this drain.
    main.runUntilIdle();
    EXPECT_EQ(hubVolume(), (SystemStatusHub::VolumeSnapshot{Phase::disabled, std::nullopt}));
    EXPECT_EQ(source->lastState(), std::nullopt);
    EXPECT_TRUE(received->events.empty());
    EXPECT_TRUE(received->finished);
}

TEST_F(VolumeSourceTest, AStartAfterAStopBeginsWithABaselineAgain) {
    startWith(output("Speakers", 0.5));
    source->stop();
    EXPECT_EQ(source->capabilities().state, CapabilityState::disabled);
    EXPECT_FALSE(client->isStarted());

    // The level differs from the 0.5 before the stop. No event means that the old state was
    // forgotten and this one taken as a new baseline.
    startWith(output("Speakers", 0.2));
    EXPECT_TRUE(received->events.empty());
    report(output("Speakers", 0.3));
    EXPECT_EQ(keys(), (std::vector<std::string>{"volume.default"}));
}

TEST_F(VolumeSourceTest, ARefusedListenerIsReportedAsFailedWhileTheSourceKeepsRunning) {
    // Set before startWith, because the client is asked to listen during the source's start. The
    // status ends up in the capability detail, while reports that still arrive are handled as
    // usual.
    client->failureStatus = -3;
    startWith(output("Speakers", 0.5));
    EXPECT_EQ(source->capabilities(),
              (SourceCapabilities{.sourceID = SourceID::volume(),
                                  .state = CapabilityState::failed,
                                  .detail = "audio output listener registration failed (status -3)"}));
    report(output("Speakers", 0.6));
    EXPECT_EQ(keys(), (std::vector<std::string>{"volume.default"}));
}

}  // namespace
}  // namespace nimbrel
