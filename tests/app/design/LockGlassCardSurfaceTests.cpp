#include <gtest/gtest.h>

#include <QImage>

#include "app/design/AppearanceModel.h"
#include "app/design/LockGlassCardSurface.h"
#include "core/concurrency/ObservableValue.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using S = LockScreenGlassStyle;

class LockGlassCardSurfaceTest : public ::testing::Test {
protected:
    void apply(S style, bool compatibility = false) {
        AppearanceSettings settings;
        settings.lockScreenGlassStyle = style;
        settings.lockScreenGlassFrost = presetFrost(style);
        settings.lockCompatibilityRequested = compatibility;
        appearance.applySettings(settings);
    }
    // The green of the card's middle drawn over a light grey picture: how much of what lies behind shows.
    int shownThrough(S style) {
        apply(style);
        QImage picture(surface.size(), QImage::Format_RGB32);
        picture.fill(QColor(240, 240, 240));
        surface.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        return qGreen(picture.pixel(surface.width() / 2, surface.height() / 2));
    }

    QApplication& application = testing_support::qtApplication();
    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    ObservableValue<bool> backdrop{true};
    LockGlassCardSurface surface{appearance, 26, LockCardShadow::none, new QWidget, ObservableReader(backdrop)};
};

// The glass lets the wallpaper through by its style, lighter styles more, so that the three are told apart.
TEST_F(LockGlassCardSurfaceTest, EachStyleLetsAVisiblyDifferentShareOfWhatLiesBehindShow) {
    surface.resize(240, 120);
    const int clear = shownThrough(S::clear);
    const int glass = shownThrough(S::glass);
    const int frosted = shownThrough(S::frosted);
    EXPECT_GT(clear, glass + 20);
    EXPECT_GT(glass, frosted + 20);
    EXPECT_GT(frosted, 20) << "the frosted glass still lets some through";
}

// In the compatibility mode the card is the translucent fill alone while nothing shows behind it.
TEST_F(LockGlassCardSurfaceTest, TheCompatibilityModeFollowsWhatShowsBehindTheCard) {
    apply(S::glass, true);
    EXPECT_EQ(surface.renderingMode(), LockGlassRenderingMode::legacy);
    backdrop.set(false);
    EXPECT_EQ(surface.renderingMode(), LockGlassRenderingMode::translucent);
    apply(S::glass, false);
    EXPECT_EQ(surface.renderingMode(), LockGlassRenderingMode::legacy);
}

}  // namespace
}  // namespace nimbrel
