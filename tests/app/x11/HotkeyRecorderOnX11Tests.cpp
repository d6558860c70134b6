// The settings' hot-key recorder on a real X server, where another client (the window manager) holds
// combinations of its own with passive grabs on the root window.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include <QPushButton>

#include <xcb/xcb.h>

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
    static constexpr GrabAnswers heldByAnother{XCB_GRAB_STATUS_ALREADY_GRABBED, XCB_GRAB_STATUS_ALREADY_GRABBED};

    X11TestDesktop desktop;
    SettingsPaneFixture fixture;
    QWidget window;
    HotkeyRecorderView* recorder = nullptr;
    std::vector<std::optional<HotKeyCombination>> committed;
};

// The window manager keeps Alt+Space for its window menu: pressed while the recorder listens, the
// combination still reaches the recorder, which hands it on and says it is taken, instead of listening on.
TEST_F(HotkeyRecorderOnX11Test, ACombinationTheWindowManagerHoldsIsRecordedAndSaidToBeTaken) {
    const std::optional<std::uint8_t> alt = x11KeycodeOf(desktop.connection(), altKey);
    const std::optional<std::uint8_t> space = x11KeycodeOf(desktop.connection(), spaceKey);
    ASSERT_TRUE(alt && space);
    xcb_generic_error_t* const refused = xcb_request_check(
        desktop.connection(), xcb_grab_key_checked(desktop.connection(), 1, desktop.root(), XCB_MOD_MASK_1, *space,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(refused, nullptr) << "the stand-in window manager could not hold Alt+Space";

    startRecording();
    desktop.pressKeys({*alt, *space});
    EXPECT_TRUE(processEventsUntil([&] { return !recorder->model().isRecording().value(); }))
        << "the recorder listened on after the combination was pressed";
    EXPECT_EQ(committed, (std::vector<std::optional<HotKeyCombination>>{HotKeyCombination{49, 0x800}}));
    EXPECT_EQ(recorder->model().errorText().value(), HotkeyRecorderModel::message(HotKeyError::conflict()));
}

// While the recorder listens, it holds the keyboard and the pointer at the X server, where another client
// asks for them in vain; a click in another window ends the recording and lets both go, so that the keys
// typed there next are that window's.
TEST_F(HotkeyRecorderOnX11Test, WhileListeningTheKeyboardAndPointerAreHeldAtTheServerUntilAClickElsewhere) {
    ASSERT_EQ(grabAnswersToAnotherClient(), given) << "the keyboard or the pointer was held before the recording";
    startRecording();
    EXPECT_EQ(grabAnswersToAnotherClient(), heldByAnother) << "the recorder listens without holding them";

    click(1200, 800);
    EXPECT_TRUE(processEventsUntil([&] { return !recorder->model().isRecording().value(); }))
        << "the recorder listened on after a click elsewhere";
    EXPECT_TRUE(committed.empty());
    EXPECT_TRUE(processEventsUntil([&] { return grabAnswersToAnotherClient() == given; }))
        << "the keyboard or the pointer stayed held after the recording";
}

}  // namespace
}  // namespace nimbrel
