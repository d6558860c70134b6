#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QString>

#include "app/shell/ActionDispatcher.h"
#include "tests/app/shell/HUDStoreFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using Calls = std::vector<std::string>;
using testing_support::RecordingWorkspaceClient;

std::string text(double number) {
    std::ostringstream out;
    out << number;
    return out.str();
}

class RecordingTimer final : public TimerActionTarget {
public:
    explicit RecordingTimer(Calls& calls) : calls_(calls) {}
    void startTimer(Duration total) override { calls_.push_back("timer start " + std::to_string(total.wholeSeconds())); }
    void pauseTimer() override { calls_.push_back("timer pause"); }
    void resumeTimer() override { calls_.push_back("timer resume"); }
    void cancelTimer() override { calls_.push_back("timer cancel"); }
    void extendTimer(Duration amount) override { calls_.push_back("timer extend " + std::to_string(amount.wholeSeconds())); }

private:
    Calls& calls_;
};

class RecordingMedia final : public MediaActionTarget {
public:
    explicit RecordingMedia(Calls& calls) : calls_(calls) {}
    std::optional<bool> shuffle = false;

    void perform(const MediaAction& action) override {
        static const char* const names[] = {"seek",      "setShuffle",    "setFavorite", "playPause",
                                            "nextTrack", "previousTrack", "openApp"};
        std::string call = std::string("media ") + names[static_cast<int>(action.kind())];
        if (action.kind() == MediaAction::Case::seek) {
            call += " " + text(action.seconds());
        } else if (action.kind() == MediaAction::Case::setShuffle) {
            call += action.flag() ? " on" : " off";
        }
        calls_.push_back(call);
    }
    void toggleFavorite() override { calls_.push_back("media toggleFavorite"); }
    std::optional<bool> shuffleEnabled() const override { return shuffle; }

private:
    Calls& calls_;
};

class RecordingVolume final : public VolumeActionTarget {
public:
    explicit RecordingVolume(Calls& calls) : calls_(calls) {}
    bool enabled = true;
    std::optional<bool> available = true;

    bool isEnabled() const override { return enabled; }
    std::optional<bool> lastOutputIsAvailable() const override { return available; }
    void setVolume(double level) override { calls_.push_back("volume set " + text(level)); }
    void toggleMute() override { calls_.push_back("volume toggleMute"); }

private:
    Calls& calls_;
};

class RecordingSystemControls final : public SystemControlsTarget {
public:
    explicit RecordingSystemControls(Calls& calls) : calls_(calls) {}
    bool started = true;
    std::vector<std::function<void()>> pending;

    bool isStarted() const override { return started; }
    std::uint64_t lifecycleGeneration() const override { return 7; }
    void refreshAudio(std::uint64_t generation, bool showLoading, bool preserve, std::function<void()> done) override {
        record("audio", generation, showLoading, preserve, std::move(done));
    }
    void refreshWiFi(std::uint64_t generation, bool showLoading, bool preserve, std::function<void()> done) override {
        record("wifi", generation, showLoading, preserve, std::move(done));
    }

private:
    void record(const std::string& what, std::uint64_t generation, bool showLoading, bool preserve,
                std::function<void()> done) {
        calls_.push_back("refresh " + what + " " + std::to_string(generation) + (showLoading ? " loading" : "") +
                         (preserve ? " preserving" : ""));
        pending.push_back(std::move(done));
    }
    Calls& calls_;
};

class ActionDispatcherTest : public testing_support::HUDStoreFixture {
protected:
    ActionDispatcherTest() {
        apply(HUDInput::activate());
        dispatcher.store = store;
        dispatcher.timerSource = timer;
        dispatcher.mediaSource = media;
        dispatcher.volumeSource = volume;
        dispatcher.systemControls = systemControls;
        dispatcher.openSettings = [this] { calls.push_back("settings " + modeName()); };
        dispatcher.openSettingsTab = [this](SettingsTab tab) {
            calls.push_back(std::string("settings tab ") + (tab == SettingsTab::sources ? "sources" : "updates") +
                            " " + modeName());
        };
        dispatcher.taskCompleter = [this](const std::string& id) { calls.push_back("complete " + id); };
        dispatcher.openTasksApp = [this] { calls.push_back("tasks app"); };
        dispatcher.openCalendarApp = [this] { calls.push_back("calendar app"); };
    }

    void perform(HUDActionKind kind) {
        dispatcher.perform({"action", std::move(kind), false});
        settle();
    }
    void expand() {
        store->toggleViaHotkey();
        settle();
        ASSERT_TRUE(mode().isOpen());
    }
    // The island's mode when a settings callback runs: the collapse must come first.
    std::string modeName() { return mode().isOpen() ? "(open)" : "(closed)"; }
    void removeOwnersAndCallbacks() {
        timer.reset();
        media.reset();
        volume.reset();
        systemControls.reset();
        dispatcher.openSettings = nullptr;
        dispatcher.openSettingsTab = nullptr;
        dispatcher.taskCompleter = nullptr;
        dispatcher.openTasksApp = nullptr;
        dispatcher.openCalendarApp = nullptr;
    }

    Calls calls;
    std::shared_ptr<RecordingTimer> timer = std::make_shared<RecordingTimer>(calls);
    std::shared_ptr<RecordingMedia> media = std::make_shared<RecordingMedia>(calls);
    std::shared_ptr<RecordingVolume> volume = std::make_shared<RecordingVolume>(calls);
    std::shared_ptr<RecordingSystemControls> systemControls = std::make_shared<RecordingSystemControls>(calls);
    RecordingWorkspaceClient workspace;
    ActionDispatcher dispatcher{workspace};
};

struct KindCase {
    HUDActionKind kind;
    Calls expected;
};

// Every kind that reaches an owner or a callback, with every owner present and every guard passing.
std::vector<KindCase> ownedKinds() {
    return {
        {HUDActionKind::openSettings(), {"settings (closed)"}},
        {HUDActionKind::openUpdates(), {"settings tab updates (closed)"}},
        {HUDActionKind::timerStart(Duration::seconds(300)), {"timer start 300"}},
        {HUDActionKind::timerPause(), {"timer pause"}},
        {HUDActionKind::timerResume(), {"timer resume"}},
        {HUDActionKind::timerCancel(), {"timer cancel"}},
        {HUDActionKind::timerExtend(Duration::seconds(60)), {"timer extend 60"}},
        {HUDActionKind::mediaPlayPause(), {"media playPause"}},
        {HUDActionKind::mediaNextTrack(), {"media nextTrack"}},
        {HUDActionKind::mediaPreviousTrack(), {"media previousTrack"}},
        {HUDActionKind::mediaSeek(42.5), {"media seek 42.5"}},
        {HUDActionKind::mediaOpenApp(), {"media openApp"}},
        {HUDActionKind::mediaToggleShuffle(), {"media setShuffle on"}},
        {HUDActionKind::mediaToggleFavorite(), {"media toggleFavorite"}},
        {HUDActionKind::volumeSet(0.3), {"volume set 0.3"}},
        {HUDActionKind::volumeSet(1.4), {"volume set 1.4"}},
        {HUDActionKind::volumeToggleMute(), {"volume toggleMute"}},
        {HUDActionKind::completeTask("todo-1"), {"complete todo-1"}},
        {HUDActionKind::openTasks(), {"tasks app"}},
        {HUDActionKind::openCalendar(), {"calendar app"}},
    };
}

TEST_F(ActionDispatcherTest, EachKindCallsItsOwner) {
    for (const auto& [kind, expected] : ownedKinds()) {
        calls.clear();
        perform(kind);
        EXPECT_EQ(calls, expected) << static_cast<int>(kind.kind());
    }
    EXPECT_TRUE(workspace.requests.empty());
}

TEST_F(ActionDispatcherTest, WithoutOwnersOrCallbacksNothingHappens) {
    removeOwnersAndCallbacks();
    for (const auto& [kind, expected] : ownedKinds()) {
        perform(kind);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(workspace.requests.empty()) << "no application is installed";
}

TEST_F(ActionDispatcherTest, RefusedGuardsSendNothing) {
    struct GuardCase {
        const char* name;
        std::function<void()> refuse;
        std::vector<HUDActionKind> kinds;
    };
    const std::vector<HUDActionKind> timerKinds{
        HUDActionKind::timerStart(Duration::seconds(5)), HUDActionKind::timerPause(), HUDActionKind::timerResume(),
        HUDActionKind::timerCancel(), HUDActionKind::timerExtend(Duration::seconds(5))};
    const std::vector<HUDActionKind> volumeKinds{HUDActionKind::volumeSet(0.5), HUDActionKind::volumeToggleMute()};
    const GuardCase cases[] = {
        {"timer actions not allowed", [&] { dispatcher.timerActionsAllowed = [] { return false; }; }, timerKinds},
        {"volume source disabled", [&] { volume->enabled = false; }, volumeKinds},
        {"no output state yet", [&] { volume->available = std::nullopt; }, volumeKinds},
        {"output unavailable", [&] { volume->available = false; }, volumeKinds},
        {"level not finite", [] {},
         {HUDActionKind::volumeSet(std::numeric_limits<double>::infinity()),
          HUDActionKind::volumeSet(-std::numeric_limits<double>::infinity()),
          HUDActionKind::volumeSet(std::nan(""))}},
        {"shuffle state unknown", [&] { media->shuffle = std::nullopt; }, {HUDActionKind::mediaToggleShuffle()}},
    };
    for (const auto& [name, refuse, kinds] : cases) {
        refuse();
        for (const auto& kind : kinds) {
            perform(kind);
        }
        EXPECT_TRUE(calls.empty()) << name;
    }
}

TEST_F(ActionDispatcherTest, ShuffleIsToggledFromTheKnownState) {
    media->shuffle = true;
    perform(HUDActionKind::mediaToggleShuffle());
    EXPECT_EQ(calls, Calls{"media setShuffle off"});
}

TEST_F(ActionDispatcherTest, SettingsActionsCollapseAnOpenIslandFirst) {
    expand();
    perform(HUDActionKind::openUpdates());
    expand();
    perform(HUDActionKind::openSettings());
    expand();
    dispatcher.openSourcesSettings();
    expand();
    dispatcher.openMediaSettings();
    EXPECT_EQ(calls, (Calls{"settings tab updates (closed)", "settings (closed)", "settings tab sources (closed)",
                            "settings tab sources (closed)"}));
}

TEST_F(ActionDispatcherTest, DismissEndsThePresentedEvent) {
    submit(testing_support::sampleEvent(1));
    ASSERT_TRUE(store->activeEvent().value());
    perform(HUDActionKind::dismiss());
    EXPECT_FALSE(store->activeEvent().value());
}

TEST_F(ActionDispatcherTest, MeetingLinksAreOpenedOnlyWhenThePolicyAcceptsThem) {
    perform(HUDActionKind::joinMeeting("  https://meet.example.com/abc \n"));
    EXPECT_EQ(workspace.requests, (std::vector<RecordingWorkspaceClient::Request>{
                                      {RecordingWorkspaceClient::Request::Kind::openURL, "https://meet.example.com/abc"}}));

    for (const char* rejected : {"http://meet.example.com/abc", "https:///abc", "https://user:pw@meet.example.com/",
                                 "", "   "}) {
        workspace.requests.clear();
        testing_support::LogCapture log;
        perform(HUDActionKind::joinMeeting(rejected));
        EXPECT_TRUE(workspace.requests.empty()) << rejected;
        EXPECT_EQ(log.lines, (std::vector<testing_support::LogLine>{
                                 {QtInfoMsg, "com.nimbrel.app.app", "joinMeeting rejected invalid URL"}}))
            << rejected;
    }
}

TEST_F(ActionDispatcherTest, WithoutTheirCallbacksTasksAndCalendarOpenTheirApplicationsWhenInstalled) {
    using Request = RecordingWorkspaceClient::Request;
    removeOwnersAndCallbacks();
    workspace.installed = {"com.apple.iCal"};
    perform(HUDActionKind::openTasks());
    perform(HUDActionKind::openCalendar());
    EXPECT_EQ(workspace.requests, (std::vector<Request>{{Request::Kind::openApplication, "com.apple.iCal"}}));
}

TEST_F(ActionDispatcherTest, AMusicPlayerOpensAndClosesTheIslandOrFallsBackToTheSourcesSettings) {
    using Request = RecordingWorkspaceClient::Request;
    workspace.installed = {"com.apple.Music"};
    expand();
    dispatcher.openMusicPlayer(MediaProviderID::appleMusic);
    settle();
    EXPECT_EQ(workspace.requests, (std::vector<Request>{{Request::Kind::openApplication, "com.apple.Music"}}));
    EXPECT_FALSE(mode().isOpen());
    EXPECT_TRUE(calls.empty());

    expand();
    dispatcher.openMusicPlayer(MediaProviderID::spotify);
    settle();
    EXPECT_EQ(workspace.requests.size(), 1u) << "Spotify is not installed";
    EXPECT_EQ(calls, Calls{"settings tab sources (closed)"});
}

TEST_F(ActionDispatcherTest, SystemControlsRefreshAudioThenWiFiOnlyWhileStarted) {
    systemControls->started = false;
    dispatcher.refreshSystemControls();
    EXPECT_TRUE(calls.empty());

    systemControls->started = true;
    dispatcher.refreshSystemControls();
    EXPECT_EQ(calls, Calls{"refresh audio 7 loading"}) << "Wi-Fi waits for the audio refresh";
    systemControls->pending.at(0)();
    EXPECT_EQ(calls, (Calls{"refresh audio 7 loading", "refresh wifi 7 loading"}));
}

}  // namespace
}  // namespace nimbrel
