#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QString>

#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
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
    bool available = true;

    bool actionsAvailable() const override { return available; }
    void startTimer(Duration total) override {
        calls_.push_back("timer start " + std::to_string(total.wholeSeconds()));
    }
    void pauseTimer() override { calls_.push_back("timer pause"); }
    void resumeTimer() override { calls_.push_back("timer resume"); }
    void cancelTimer() override { calls_.push_back("timer cancel"); }
    void extendTimer(Duration amount) override {
        calls_.push_back("timer extend " + std::to_string(amount.wholeSeconds()));
    }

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
            call.append(" ").append(text(action.seconds()));
        } else if (action.kind() == MediaAction::Case::setShuffle) {
            call += action.flag() ? " on" : " off";
        }
        calls_.push_back(call);
    }
    void toggleFavorite() override { calls_.push_back("media toggleFavorite"); }
    std::optional<bool> shuffleEnabled() const override { return shuffle; }
    bool canOpenPlayer(MediaProviderID player) const override { return openable.contains(player); }
    void openPlayer(MediaProviderID player) override {
        calls_.push_back(std::string("media open player ") +
                         (player == MediaProviderID::spotify ? "spotify" : "otherPlayers"));
    }
    std::set<MediaProviderID> openable;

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

// Records the tab and the island's mode at the moment it is asked: the collapse must come first.
class RecordingSettingsWindow final : public SettingsWindowTarget {
public:
    RecordingSettingsWindow(Calls& calls, std::function<std::string()> modeName)
        : calls_(calls), modeName_(std::move(modeName)) {}

    void showSettings(std::optional<SettingsTab> tab) override {
        const char* const shown = !tab ? "" : *tab == SettingsTab::sources ? "tab sources " : "tab updates ";
        calls_.push_back(std::string("settings ") + shown + modeName_());
    }
    void showSetting(SettingsTab tab, const std::string& control) override {
        showSettings(tab);
        calls_.back() += " at " + control;
    }

private:
    Calls& calls_;
    std::function<std::string()> modeName_;
};

class RecordingToDo final : public ToDoActionTarget {
public:
    explicit RecordingToDo(Calls& calls) : calls_(calls) {}
    void completeTask(const std::string& taskID) override { calls_.push_back("complete " + taskID); }
    bool openTasksApp() override {
        calls_.push_back("tasks app");
        return opens;
    }

    bool opens = true;
    void refreshTasks() override { calls_.push_back("tasks refresh"); }

private:
    Calls& calls_;
};

class RecordingCalendar final : public CalendarActionTarget {
public:
    explicit RecordingCalendar(Calls& calls) : calls_(calls) {}
    bool acceptsEvents() const override { return accepts; }
    void createEvent(const CalendarDraft& draft,
                     std::function<void(std::variant<CalendarContent, CalendarMutationError>)> answer) override {
        calls_.push_back("calendar create " + draft.title);
        answer(CalendarContent{.title = draft.title});
    }
    void clearMutationState() override { calls_.push_back("calendar clear"); }

    bool accepts = true;

private:
    Calls& calls_;
};

class RecordingPermissions final : public PermissionCenterTarget {
public:
    explicit RecordingPermissions(Calls& calls) : calls_(calls) {}
    void requestCalendarAccess() override { calls_.push_back("calendar access"); }
    void openSystemSettings() override { calls_.push_back("system settings"); }
    bool canOpenSystemSettings() const override { return settingsApplication; }

    bool settingsApplication = true;

private:
    Calls& calls_;
};

// A compact island and every owner provided in the registry the dispatcher looks them up in.
class ActionDispatcherTest : public testing_support::HUDStoreFixture {
protected:
    ActionDispatcherTest() {
        apply(HUDInput::activate());
        owners.provide<HUDStore>(store);
        owners.provide<TimerActionTarget>(timer);
        owners.provide<MediaActionTarget>(media);
        owners.provide<VolumeActionTarget>(volume);
        owners.provide<SystemControlsTarget>(systemControls);
        owners.provide<SettingsWindowTarget>(settingsWindow);
        owners.provide<ToDoActionTarget>(toDo);
        owners.provide<CalendarActionTarget>(calendar);
        owners.provide<PermissionCenterTarget>(permissions);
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
    // The island's mode when the settings window is asked to open: the collapse must come first.
    std::string modeName() { return mode().isOpen() ? "(open)" : "(closed)"; }
    // Every owner but the store goes away; the dispatcher held none of them.
    void removeOwners() {
        timer.reset();
        media.reset();
        volume.reset();
        systemControls.reset();
        settingsWindow.reset();
        toDo.reset();
        calendar.reset();
        permissions.reset();
    }

    Calls calls;
    std::shared_ptr<RecordingTimer> timer = std::make_shared<RecordingTimer>(calls);
    std::shared_ptr<RecordingMedia> media = std::make_shared<RecordingMedia>(calls);
    std::shared_ptr<RecordingVolume> volume = std::make_shared<RecordingVolume>(calls);
    std::shared_ptr<RecordingSystemControls> systemControls = std::make_shared<RecordingSystemControls>(calls);
    std::shared_ptr<RecordingSettingsWindow> settingsWindow =
        std::make_shared<RecordingSettingsWindow>(calls, [this] { return modeName(); });
    std::shared_ptr<RecordingToDo> toDo = std::make_shared<RecordingToDo>(calls);
    std::shared_ptr<RecordingCalendar> calendar = std::make_shared<RecordingCalendar>(calls);
    std::shared_ptr<RecordingPermissions> permissions = std::make_shared<RecordingPermissions>(calls);
    ComponentRegistry owners;
    RecordingWorkspaceClient workspace;
    ActionDispatcher dispatcher{workspace, owners};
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
    };
}

// The commands that the calendar, to-do and permission views call directly.
struct CommandCase {
    void (ActionDispatcher::*command)();
    std::string expected;
};

const CommandCase viewCommands[] = {
    {&ActionDispatcher::requestCalendarAccess, "calendar access"},
    {&ActionDispatcher::clearCalendarMutationState, "calendar clear"},
    {&ActionDispatcher::refreshTasks, "tasks refresh"},
    {&ActionDispatcher::openSystemSettings, "system settings"},
};

TEST_F(ActionDispatcherTest, EachKindAndViewCommandCallsItsOwner) {
    for (const auto& [kind, expected] : ownedKinds()) {
        calls.clear();
        perform(kind);
        EXPECT_EQ(calls, expected) << static_cast<int>(kind.kind());
    }
    for (const auto& [command, expected] : viewCommands) {
        calls.clear();
        (dispatcher.*command)();
        EXPECT_EQ(calls, Calls{expected});
    }
    EXPECT_TRUE(workspace.requests.empty());
    EXPECT_TRUE(dispatcher.canOpenSystemSettings());
    permissions->settingsApplication = false;
    EXPECT_FALSE(dispatcher.canOpenSystemSettings());
}

TEST_F(ActionDispatcherTest, WithoutOwnersNothingHappens) {
    removeOwners();
    for (const auto& [kind, expected] : ownedKinds()) {
        perform(kind);
    }
    for (const auto& [command, expected] : viewCommands) {
        (dispatcher.*command)();
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(dispatcher.canOpenSystemSettings());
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
        {"timer actions not available", [&] { timer->available = false; }, timerKinds},
        {"volume source disabled", [&] { volume->enabled = false; }, volumeKinds},
        {"no output state yet", [&] { volume->available = std::nullopt; }, volumeKinds},
        {"output unavailable", [&] { volume->available = false; }, volumeKinds},
        {"level not finite",
         [] {},
         {HUDActionKind::volumeSet(std::numeric_limits<double>::infinity()),
          HUDActionKind::volumeSet(-std::numeric_limits<double>::infinity()), HUDActionKind::volumeSet(std::nan(""))}},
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
    EXPECT_EQ(workspace.requests,
              (std::vector<RecordingWorkspaceClient::Request>{
                  {RecordingWorkspaceClient::Request::Kind::openURL, "https://meet.example.com/abc"}}));

    for (const char* rejected :
         {"http://meet.example.com/abc", "https:///abc", "https://user:pw@meet.example.com/", "", "   "}) {
        workspace.requests.clear();
        testing_support::LogCapture log;
        perform(HUDActionKind::joinMeeting(rejected));
        EXPECT_TRUE(workspace.requests.empty()) << rejected;
        EXPECT_EQ(log.lines(), (std::vector<testing_support::LogLine>{
                                   {QtInfoMsg, "com.nimbrel.app.app", "joinMeeting rejected invalid URL"}}))
            << rejected;
    }
}

// The calendar is always the desktop's application for calendars; the to-dos open their application
// only without their source.
TEST_F(ActionDispatcherTest, TasksWithoutTheirSourceAndTheCalendarOpenTheirApplications) {
    using Request = RecordingWorkspaceClient::Request;
    workspace.defaultApplications = {"text/calendar"};
    perform(HUDActionKind::openCalendar());
    EXPECT_EQ(workspace.requests, (std::vector<Request>{{Request::Kind::openDefaultApplication, "text/calendar"}}));
    EXPECT_TRUE(calls.empty());

    workspace.requests.clear();
    removeOwners();
    workspace.installed = {"org.gnome.Todo"};
    perform(HUDActionKind::openTasks());
    perform(HUDActionKind::openCalendar());
    EXPECT_EQ(workspace.requests, (std::vector<Request>{{Request::Kind::openApplication, "org.gnome.Todo"},
                                                        {Request::Kind::openDefaultApplication, "text/calendar"}}));

    workspace.defaultApplications.clear();
    const testing_support::LogCapture log;
    EXPECT_FALSE(dispatcher.openCalendar());
    EXPECT_EQ(log.lines(), (std::vector<testing_support::LogLine>{
                               {QtInfoMsg, "com.nimbrel.app.app", "openCalendar found no calendar application"}}));
}

// Where no application opens task lists, opening them answers false, for the button to say so, and
// the log says so once.
TEST_F(ActionDispatcherTest, OpeningTasksWithoutAnApplicationAnswersFalseAndLogsOnce) {
    toDo->opens = false;
    const testing_support::LogCapture log;
    EXPECT_FALSE(dispatcher.openTasks());
    perform(HUDActionKind::openTasks());
    EXPECT_EQ(calls, (Calls{"tasks app", "tasks app"}));
    EXPECT_EQ(log.lines(), (std::vector<testing_support::LogLine>{
                               {QtInfoMsg, "com.nimbrel.app.app", "openTasks found no application for task lists"}}));

    toDo->opens = true;
    EXPECT_TRUE(dispatcher.openTasks());
    removeOwners();
    EXPECT_FALSE(dispatcher.openTasks()) << "no to-do source, and its known application is not installed";
    EXPECT_TRUE(workspace.requests.empty());
    EXPECT_EQ(log.lines().size(), 1u);
}

// A player is opened through the media source, which brings it forward or starts it.
TEST_F(ActionDispatcherTest, AMusicPlayerOpensAndClosesTheIslandOrFallsBackToTheSourcesSettings) {
    media->openable = {MediaProviderID::otherPlayers};
    expand();
    dispatcher.openMusicPlayer(MediaProviderID::otherPlayers);
    settle();
    EXPECT_EQ(calls, Calls{"media open player otherPlayers"});
    EXPECT_FALSE(mode().isOpen());
    EXPECT_TRUE(workspace.requests.empty());

    calls.clear();
    expand();
    dispatcher.openMusicPlayer(MediaProviderID::spotify);
    settle();
    EXPECT_EQ(calls, Calls{"settings tab sources (closed) at spotifyEnabled"}) << "Spotify can not be started";

    calls.clear();
    media.reset();
    dispatcher.openMusicPlayer(MediaProviderID::otherPlayers);
    settle();
    EXPECT_EQ(calls, Calls{"settings tab sources (closed) at appleMusicEnabled"}) << "no media source";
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

// The event form's new event reaches the calendar only while it accepts events; otherwise, and without a
// calendar, the form hears that the calendar is unavailable and the calendar hears nothing.
TEST_F(ActionDispatcherTest, CreatesCalendarEventsOnlyWhileTheCalendarAcceptsThem) {
    const CalendarDraft draft{.title = "Review"};
    std::vector<std::variant<CalendarContent, CalendarMutationError>> answers;
    const auto record = [&](std::variant<CalendarContent, CalendarMutationError> answer) {
        answers.push_back(std::move(answer));
    };
    dispatcher.createCalendarEvent(draft, record);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<CalendarContent>(answers[0]));
    EXPECT_EQ(std::get<CalendarContent>(answers[0]).title, "Review");
    EXPECT_EQ(calls, Calls{"calendar create Review"});

    calls.clear();
    answers.clear();
    calendar->accepts = false;
    dispatcher.createCalendarEvent(draft, record);
    removeOwners();
    dispatcher.createCalendarEvent(draft, record);
    const std::variant<CalendarContent, CalendarMutationError> unavailable = CalendarMutationError::calendarUnavailable;
    EXPECT_EQ(answers, (std::vector{unavailable, unavailable}));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace nimbrel
