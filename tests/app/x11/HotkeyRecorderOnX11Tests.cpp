// The settings' hot-key recorder on a real X server, where another client (the window manager) holds
// combinations of its own with passive grabs on the root window.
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
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

constexpr std::uint32_t altLeftSymbol = 0xffe9;  // Alt_L
constexpr std::uint32_t spaceBarSymbol = 0x20;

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

    X11TestDesktop desktop;
    SettingsPaneFixture fixture;
    QWidget window;
    HotkeyRecorderView* recorder = nullptr;
    std::vector<std::optional<HotKeyCombination>> committed;
};

// The window manager keeps Alt+Space for its window menu: pressed while the recorder listens, the
// combination still reaches the recorder, which hands it on and says it is taken, instead of listening on.
TEST_F(HotkeyRecorderOnX11Test, ACombinationTheWindowManagerHoldsIsRecordedAndSaidToBeTaken) {
    const std::optional<std::uint8_t> alt = x11KeycodeOf(desktop.connection(), altLeftSymbol);
    const std::optional<std::uint8_t> space = x11KeycodeOf(desktop.connection(), spaceBarSymbol);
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

// A click in another window while the recorder listens ends the recording and lets the keyboard and the
// pointer go, so that the keys typed there next are that window's.
TEST_F(HotkeyRecorderOnX11Test, AClickElsewhereEndsTheRecordingAndLetsTheKeyboardGo) {
    startRecording();
    click(1200, 800);
    EXPECT_TRUE(processEventsUntil([&] { return !recorder->model().isRecording().value(); }))
        << "the recorder listened on after a click elsewhere";
    EXPECT_TRUE(committed.empty());
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
}  // namespace nimbrel
