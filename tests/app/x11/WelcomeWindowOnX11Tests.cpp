// The welcome window on a real X server: only its rounded surface is seen over the windows beneath.
#include <QRect>

#include "app/design/AppearanceModel.h"
#include "app/settings/WelcomeView.h"
#include "app/settings/WelcomeWindow.h"
#include "tests/app/x11/WindowBeneath.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/XwdCapture.h"
#include "tests/support/FakeSystemAppearance.h"

namespace nimbrel {
namespace {

using WelcomeWindowOnX11Test = X11Test;

TEST_F(WelcomeWindowOnX11Test, OnlyItsRoundedSurfaceIsSeenOverTheWindowBeneath) {
    const WindowBeneath beneath(QColor(40, 90, 200), QRect(500, 100, 900, 800));
    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance(system);
    WelcomeWindow window(new WelcomeView(appearance, {}));
    const QRect frame(680, 230, 560, 620);
    window.setGeometry(frame);
    window.show();
    // The corners of the window lie outside its rounded surface (radius 28); its middle is the surface.
    const auto onlyTheSurfaceShows = [&] {
        for (const QImage& screen : {screenImage(frame), xwdCapture(frame)}) {
            if (screen.isNull()) return false;
            for (const QPoint corner : {QPoint(2, 2), QPoint(557, 2), QPoint(2, 617), QPoint(557, 617)}) {
                if (QColor(screen.pixel(corner)) != beneath.colour) return false;
            }
            if (QColor(screen.pixel(280, 310)) == beneath.colour) return false;
        }
        return true;
    };
    EXPECT_TRUE(testing_support::processEventsUntil(onlyTheSurfaceShows, 60000));
}

}  // namespace
}  // namespace nimbrel
