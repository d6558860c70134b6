// The settings' hot-key recorder on a real X server, where another client (the window manager) holds
// combinations of its own with passive grabs on the root window.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include <QPushButton>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "app/settings/HotkeyRecorderView.h"
#include "app/settings/QtKeyDownMonitor.h"
#include "platform/hotkey/X11KeySymbols.h"
#include "tests/app/settings/SettingsPaneFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/app/x11/X11TestKeys.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using namespace x11_keys;

using testing_support::processEventsUntil;

class HotkeyRecorderOnX11Test : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        recorder = new HotkeyRecorderView(fixture.settings->binding(&SettingsSchema::general, &GeneralSettings::hotkey),
                                          {.setHotkey =
                                               [this](const std::optional<HotKeyCombination>& combination) {
                                                   committed.push_back(combination);
                                                   return std::optional(HotKeyError::conflict());
                                               },
                                           .failure = [] { return std::optional<HotKeyError>(); }},
                                          QtKeyDownMonitor::installer(), &window);
        window.setGeometry(200, 200, 400, 120);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(processEventsUntil([&] { return window.isActiveWindow(); }))
            << "the window never took the keyboard";
    }

    void startRecording() {
        for (auto* button : recorder->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Change")) button->click();
        }
        ASSERT_TRUE(recorder->model().isRecording().value());
    }

    // What the X server answers the test's own connection, another client than the recorder's, asking
    // for the keyboard and for the pointer; what it is given it lets go at once.
    struct GrabAnswers {
        std::uint8_t keyboard;
        std::uint8_t pointer;
        bool operator==(const GrabAnswers&) const = default;
    };
    GrabAnswers grabAnswersToAnotherClient() const {
        xcb_connection_t* const other = desktop.connection();
        xcb_grab_keyboard_reply_t* const keyboard = xcb_grab_keyboard_reply(
            other,
            xcb_grab_keyboard(other, 0, desktop.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        xcb_grab_pointer_reply_t* const pointer =
            xcb_grab_pointer_reply(other,
                                   xcb_grab_pointer(other, 0, desktop.root(), 0, XCB_GRAB_MODE_ASYNC,
                                                    XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                                   nullptr);
        const GrabAnswers answers{keyboard != nullptr ? keyboard->status : std::uint8_t{0xff},
                                  pointer != nullptr ? pointer->status : std::uint8_t{0xff}};
        std::free(keyboard);
        std::free(pointer);
        xcb_ungrab_keyboard(other, XCB_CURRENT_TIME);
        xcb_ungrab_pointer(other, XCB_CURRENT_TIME);
        desktop.sync();
        return answers;
    }
    static constexpr GrabAnswers given{XCB_GRAB_STATUS_SUCCESS, XCB_GRAB_STATUS_SUCCESS};

    X11TestDesktop desktop;
    SettingsPaneFixture fixture;
    QWidget window;
    HotkeyRecorderView* recorder = nullptr;
    std::vector<std::optional<HotKeyCombination>> committed;
};

// The window manager keeps Alt+Space for its window menu: its passive grab takes the press, pressed while
// the recorder listens, and the recorder ends the recording saying the combination is taken, instead of
// listening on, without asking the hot-key service for a key it never saw.
TEST_F(HotkeyRecorderOnX11Test, ACombinationTheWindowManagerHoldsEndsTheRecordingAsTaken) {
    const std::optional<std::uint8_t> alt = x11KeycodeOf(desktop.connection(), altKey);
    const std::optional<std::uint8_t> space = x11KeycodeOf(desktop.connection(), spaceKey);
    ASSERT_TRUE(alt && space);
    xcb_generic_error_t* const refused = xcb_request_check(
        desktop.connection(), xcb_grab_key_checked(desktop.connection(), 1, desktop.root(), XCB_MOD_MASK_1, *space,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(refused, nullptr) << "the stand-in window manager could not hold Alt+Space";

    startRecording();
    // Held as a hand holds them, until the recorder has heard of the press.
    for (const std::uint8_t key : {*alt, *space}) {
        xcb_test_fake_input(desktop.connection(), XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    desktop.sync();
    EXPECT_TRUE(processEventsUntil([&] { return !recorder->model().isRecording().value(); }))
        << "the recorder listened on after the combination was pressed";
    for (const std::uint8_t key : {*space, *alt}) {
        xcb_test_fake_input(desktop.connection(), XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    desktop.sync();
    EXPECT_TRUE(committed.empty());
    EXPECT_EQ(recorder->model().errorText().value(), HotkeyRecorderModel::message(HotKeyError::conflict()));
}

// While the recorder listens, it holds nothing at the X server: a screen locker's grab of the keyboard
// and the pointer succeeds, takes no key press from the recorder, and the key pressed after it reaches
// the recorder.
TEST_F(HotkeyRecorderOnX11Test, WhileListeningAScreenLockersGrabSucceedsAndTheNextKeyIsRecorded) {
    startRecording();
    EXPECT_EQ(grabAnswersToAnotherClient(), given) << "the recorder holds the keyboard or the pointer";
    desktop.waitForQt();
    EXPECT_TRUE(recorder->model().isRecording().value()) << "the locker's grab ended the recording";
    EXPECT_EQ(recorder->model().errorText().value(), std::nullopt);

    const std::optional<std::uint8_t> k = x11KeycodeOf(desktop.connection(), letterKKey);
    ASSERT_TRUE(k);
    desktop.pressKeys({*k});
    EXPECT_TRUE(processEventsUntil([&] { return !committed.empty(); })) << "the key never reached the recorder";
    EXPECT_EQ(committed, (std::vector<std::optional<HotKeyCombination>>{HotKeyCombination{40, 0}}));
}

}  // namespace
}  // namespace nimbrel
