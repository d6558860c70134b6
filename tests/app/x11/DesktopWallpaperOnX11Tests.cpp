// The desktop's wallpaper on a real X server: read beneath a window where a setter names it, and seen
// through the lock card's glass by its style, with and without a compositing manager.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/design/LockGlassCardSurface.h"
#include "app/lock/LockGlanceView.h"
#include "app/lock/LockScreenContentModel.h"
#include "platform/overlay/HUDPanel.h"
#include "platform/x11/X11DesktopWallpaper.h"
#include "tests/app/lock/LockWidgetFixture.h"
#include "tests/app/x11/ScreenManagerProcess.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11TestDesktop.h"

namespace nimbrel {
namespace {

using DesktopWallpaperOnX11Test = X11Test;

const QColor leftColour(200, 40, 40);
const QColor rightColour(40, 40, 200);
// Split at x = 250 of the root.
const std::vector<std::pair<QRect, QColor>> halves{{QRect(0, 0, 250, 1080), leftColour},
                                                   {QRect(250, 0, 1670, 1080), rightColour}};

TEST_F(DesktopWallpaperOnX11Test, ReadsThePictureBeneathAWindowWhereASetterNamesIt) {
    X11TestDesktop desktop;
    const auto window = shownWindow(QRect(100, 200, 300, 100));
    int changes = 0;
    const X11DesktopWallpaper wallpaper([&] { ++changes; });
    const auto forget = [&](std::string_view property) {
        xcb_delete_property(desktop.connection(), desktop.root(), desktop.atom(property));
        desktop.sync();
    };
    forget("_XROOTPMAP_ID");
    forget("ESETROOT_PMAP_ID");
    EXPECT_TRUE(wallpaper.beneath(static_cast<std::uint32_t>(window->winId())).isNull()) << "none named";
    const struct {
        std::string name;
        std::function<void()> publish;
        bool read;
    } cases[] = {
        {"the root's pixmap", [&] { desktop.publishWallpaper(halves); }, true},
        {"the setter's pixmap alone",
         [&] {
             forget("_XROOTPMAP_ID");
             desktop.publishWallpaper(halves, "ESETROOT_PMAP_ID");
         },
         true},
        {"a pixmap that has gone",
         [&] {
             forget("ESETROOT_PMAP_ID");
             xcb_free_pixmap(desktop.connection(), desktop.publishWallpaper(halves));
         },
         false},
        {"a picture the window lies beyond",
         [&] {
             desktop.publishWallpaper(halves, "_XROOTPMAP_ID", {300, 250});
         },
         false},
        {"a bitmap",
         [&] {
             desktop.publishWallpaper(halves, "_XROOTPMAP_ID", {1920, 1080}, 1);
         },
         false},
    };
    for (const auto& c : cases) {
        const int before = changes;
        c.publish();
        desktop.waitForQt();
        EXPECT_GT(changes, before) << c.name;
        const QImage beneath = wallpaper.beneath(static_cast<std::uint32_t>(window->winId()));
        ASSERT_EQ(!beneath.isNull(), c.read) << c.name;
        if (!c.read) continue;
        ASSERT_EQ(beneath.size(), QSize(300, 100)) << c.name;
        EXPECT_EQ(QColor(beneath.pixel(149, 50)), leftColour) << c.name;
        EXPECT_EQ(QColor(beneath.pixel(150, 50)), rightColour) << c.name;
        EXPECT_EQ(qAlpha(beneath.pixel(0, 0)), 255) << c.name;
    }
}

// Before the card drew it, the card stood on black whatever its style.
TEST_F(DesktopWallpaperOnX11Test, ShowsThroughTheLockCardByItsStyle) {
    X11TestDesktop desktop;
    desktop.publishWallpaper({{QRect(0, 0, 1920, 1080), QColor(40, 200, 60)}});
    testing_support::LockWidgetParts parts;
    parts.media.set(testing_support::playingTrack());
    LockScreenContentModel content;
    content.capture(parts.hubs(), parts.wallClock.now());
    ObservableValue<bool> interaction{false};
    // A card of 360 × 160 in the lower half of the screen, in global points and in the X server's pixels.
    HUDPanel panel(Rect{760, 380, 360, 160});
    const QRect onScreen(760, 540, 360, 160);
    panel.setOutline(LockGlassCardSurface::cardShape(QRectF(0, 0, 360, 160), 26));
    panel.setContentView(
        std::make_unique<LockGlanceView>(LockGlanceInputs{.content = content,
                                                          .card = {.appearance = parts.appearance,
                                                                   .interaction = ObservableReader(interaction),
                                                                   .media = parts.media,
                                                                   .wallClock = parts.wallClock,
                                                                   .clock = parts.clock,
                                                                   .frames = parts.frames,
                                                                   .mainExecutor = parts.mainExecutor,
                                                                   .onTransport = {}}}));
    panel.orderFront();
    // The card's glass above its content, in the middle of its top edge.
    const QRect sample(onScreen.center().x(), onScreen.top() + 8, 1, 1);
    const auto shown = [&] { return QColor(screenImage(sample).pixel(0, 0)); };
    const auto wallpaperShows = [&] { return shown().green() > shown().red() + 15; };
    const auto showStyle = [&](LockScreenGlassStyle style) {
        const QColor before = shown();
        AppearanceSettings settings;
        settings.lockScreenGlassStyle = style;
        settings.lockScreenGlassFrost = presetFrost(style);
        parts.appearance.applySettings(settings);
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return shown() != before; }, 60000));
        return shown().green();
    };
    ASSERT_TRUE(testing_support::processEventsUntil(wallpaperShows, 60000)) << "the wallpaper shows through";
    for (const bool compositing : {false, true}) {
        std::optional<CompositingManager> manager;
        if (compositing) {
            manager.emplace(connection);
            // The manager's first frames repaint the card as it takes the screen over: a round of the styles
            // lets them pass before the styles are compared.
            for (const LockScreenGlassStyle style :
                 {LockScreenGlassStyle::frosted, LockScreenGlassStyle::glass, LockScreenGlassStyle::clear}) {
                showStyle(style);
            }
        }
        const int frosted = showStyle(LockScreenGlassStyle::frosted);
        const int glass = showStyle(LockScreenGlassStyle::glass);
        const int clear = showStyle(LockScreenGlassStyle::clear);
        EXPECT_GT(clear, glass + 15) << "compositing " << compositing;
        EXPECT_GT(glass, frosted + 15) << "compositing " << compositing;
        EXPECT_TRUE(wallpaperShows()) << "compositing " << compositing;
    }
    // Without a wallpaper the card stands on black.
    xcb_delete_property(desktop.connection(), desktop.root(), desktop.atom("_XROOTPMAP_ID"));
    desktop.sync();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return shown().green() < 40; }, 60000));
}

}  // namespace
}  // namespace nimbrel
