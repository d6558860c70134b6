// The settings window on a real X server, where another program may destroy its window.
#include <optional>

#include "app/settings/SettingsRootView.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWindowController.h"
#include "tests/app/settings/SettingsPaneFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/support/LocalFileWriter.h"

namespace nimbrel {
namespace {

using SettingsWindowOnX11Test = X11Test;

// As `xdotool windowclose` does: the window goes from the server, and the program is told only that it went.
TEST_F(SettingsWindowOnX11Test, ShowsAgainAfterAnotherProgramDestroysItsWindow) {
    X11TestDesktop desktop;
    SettingsPaneFixture fixture;
    StateStore stateStore{fixture.folder / "defaults.conf", testing_support::localFileWriter()};
    SettingsPaneCatalogue panes;
    SettingsWindowController controller(stateStore, panes, fixture.settings, fixture.appearance, std::nullopt);
    const auto shownOnTheServer = [&] {
        const SettingsWindow* const window = controller.window();
        if (window == nullptr || !window->isVisible()) return false;
        return X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window->winId()))
            ->isViewable(static_cast<X11PanelBackend::WindowID>(window->winId()));
    };
    controller.showSettings(SettingsTab::sound);
    ASSERT_TRUE(testing_support::processEventsUntil(shownOnTheServer, 60000));

    xcb_destroy_window(desktop.connection(), static_cast<xcb_window_t>(controller.window()->winId()));
    desktop.sync();
    desktop.waitForQt();
    ASSERT_FALSE(shownOnTheServer());
    EXPECT_FALSE(controller.navigation().isVisible().value()) << "the window counts as closed";

    controller.showSettings(std::nullopt);
    EXPECT_TRUE(testing_support::processEventsUntil(shownOnTheServer, 60000));
    EXPECT_EQ(controller.window()->root().navigationTitle(), "Sound") << "the window keeps its tab";
    EXPECT_TRUE(controller.navigation().isVisible().value());
}

}  // namespace
}  // namespace nimbrel
