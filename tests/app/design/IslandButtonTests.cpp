/*
 * Tests the pill and icon buttons at two levels. The look tests check sizes, fills and scale as
 * pure functions of state. The widget tests send events straight to buttons that are never shown,
 * move time by advancing the frame clock by hand, and read the result from an offscreen rendering.
 * Because no real time passes, each fade can be examined at an exact moment.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/EaseOutCurve.h"
#include "app/design/FrameClock.h"
#include "app/design/IslandButtonLook.h"
#include "app/design/IslandIconButton.h"
#include "app/design/IslandPillButton.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

TEST(IslandButtonLookTest, PillSizesFollowTheClampedScale) {
    struct Case {
        double scale;
        double padding;
        double height;
    };
    // The scale is held between 0.8 and 1.6. Padding is 10 × scale, so 0.5 gives 8 and 3 gives 16.
    // Height is 28 × scale but never below 28, which is why 0.8 gives 28 and not 22.4.
    const Case cases[] = {{0.8, 8, 28}, {0.5, 8, 28}, {1.0, 10, 28}, {1.25, 12.5, 35}, {1.6, 16, 44.8}, {3, 16, 44.8}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(IslandButtonLook::pillHorizontalPadding(c.scale), c.padding) << c.scale;
        EXPECT_DOUBLE_EQ(IslandButtonLook::pillMinimumHeight(c.scale), c.height) << c.scale;
    }
}

TEST(IslandButtonLookTest, FillsByState) {
    const RGBAColor tint = RGBAColor::bytes(255, 159, 10);
    struct Case {
        bool pressed, hovered;
        double tinted, plain, prominent, circle;
    };
    // The first row is both pressed and hovered and expects the stronger fill, so pressed takes
    // precedence. An idle circle that is not prominent has opacity 0 and shows no fill.
    const Case cases[] = {
        {true, true, 0.38, 0.18, 0.24, 0.20},
        {false, true, 0.33, 0.14, 0.17, 0.14},
        {false, false, 0.28, 0.10, 0.11, 0.0},
    };
    for (const Case& c : cases) {
        const ButtonInteraction state{c.pressed, c.hovered};
        EXPECT_EQ(IslandButtonLook::pillFill(state, tint), tint.withOpacity(c.tinted));
        EXPECT_EQ(IslandButtonLook::pillFill(state, std::nullopt), RGBAColor::white(1, c.plain));
        EXPECT_EQ(IslandButtonLook::circleFill(state, true), RGBAColor::white(1, c.prominent));
        EXPECT_EQ(IslandButtonLook::circleFill(state, false), RGBAColor::white(1, c.circle));
    }
    // The smaller radius wins: 0.36 × 28 = 10.08 is below 12, while 6 is below 10.08.
    EXPECT_DOUBLE_EQ(IslandButtonLook::circleCornerRadius(28, 12), 10.08);
    EXPECT_DOUBLE_EQ(IslandButtonLook::circleCornerRadius(28, 6), 6);
}

// Reduced motion counts like off here: the button keeps its full size when pressed.
TEST(IslandButtonLookTest, PressedScaleOnlyAtFullMotion) {
    EXPECT_EQ(IslandButtonLook::scale(true, 0.96, ResolvedMotionBehavior::full), 0.96);
    EXPECT_EQ(IslandButtonLook::scale(true, 0.96, ResolvedMotionBehavior::reduced), 1.0);
    EXPECT_EQ(IslandButtonLook::scale(true, 0.9, ResolvedMotionBehavior::off), 1.0);
    EXPECT_EQ(IslandButtonLook::scale(false, 0.9, ResolvedMotionBehavior::full), 1.0);
}

class IslandButtonWidgetTest : public ::testing::Test {
protected:
    // Qt requires a QApplication before the first widget is constructed.
    static void SetUpTestSuite() { testing_support::qtApplication(); }
    // The appearance model is built from this object, so it must be declared first. Buttons are
    // locals of each test and are gone before these members are destroyed.
    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    FrameClock clock;
};

TEST_F(IslandButtonWidgetTest, PrimaryPillIsAccentTintedAndAnswersReturn) {
    IslandPillButton primary(appearance, clock, "Join", QString("video"), true, false);
    IslandPillButton plain(appearance, clock, "Rock & Roll", std::nullopt, false, true);
    // Being primary brings both the accent tint and the Return shortcut. The other button is not
    // primary and has neither.
    EXPECT_EQ(primary.tint(), system.accent);
    EXPECT_EQ(primary.shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_FALSE(plain.tint());
    EXPECT_TRUE(plain.shortcut().isEmpty()) << "an ampersand in outside text makes no mnemonic";
    EXPECT_EQ(plain.title(), "Rock & Roll");
    EXPECT_EQ(plain.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(primary.accessibleName(), "Join");
    EXPECT_EQ(primary.sizeHint().height(), 28);

    AppearanceSettings settings;
    settings.sizeScale = 1.6;
    appearance.applySettings(settings);
    // At scale 1.6 the minimum height is 44.8. A size hint holds whole pixels, so it has to be
    // rounded up to 45.
    EXPECT_GE(primary.sizeHint().height(), 45);
}

void sendMouse(QWidget& widget, QEvent::Type type) {
    const QPointF centre = QRectF(widget.rect()).center();
    // The event's button is the one that changed, while the next argument lists those still held,
    // which is none after a release.
    QMouseEvent event(type, centre, widget.mapToGlobal(centre), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The opacity of a button's fill, read beside its left end where no text or symbol is drawn.
int fillAlpha(QWidget& button) {
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only DrawChildren is passed, so the widget's window background is left out and the alpha
    // read is the button's own painting.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return qAlpha(image.pixel(6, image.height() / 2));
}

TEST_F(IslandButtonWidgetTest, PressingWithMotionOffChangesTheFillAtOnceAndNeverTheScale) {
    AppearanceSettings settings;
    settings.animationIntensity = AnimationIntensity::off;
    appearance.applySettings(settings);
    IslandPillButton button(appearance, clock, "Snooze", std::nullopt, false, false);
    // A button outside any layout keeps an arbitrary size, so it is given its size hint before
    // anything is drawn or clicked.
    button.resize(button.sizeHint());
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    EXPECT_NEAR(fillAlpha(button), 0.10 * 255, 2);

    // The clock is never advanced in this test, so the new fill must be there as soon as the event
    // returns. Alpha goes from about 25 to about 46, and back on release.
    sendMouse(button, QEvent::MouseButtonPress);
    EXPECT_TRUE(button.isDown());
    EXPECT_FALSE(clock.hasMovingValues()) << "nothing animates";
    EXPECT_NEAR(fillAlpha(button), 0.18 * 255, 2);
    sendMouse(button, QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(fillAlpha(button), 0.10 * 255, 2);
}

TEST_F(IslandButtonWidgetTest, PressingAtFullMotionSpringsTheScaleAndFadesTheFill) {
    IslandPillButton button(appearance, clock, "Snooze", std::nullopt, false, false);
    button.resize(button.sizeHint());
    sendMouse(button, QEvent::MouseButtonPress);
    EXPECT_TRUE(clock.hasMovingValues());
    // The limit of 120 frames, two seconds at 60 per second, ends the loop if the spring never
    // settles, and the check after it then fails.
    for (int frame = 0; frame < 120 && clock.hasMovingValues(); ++frame)
        clock.advance(1.0 / 60);
    EXPECT_FALSE(clock.hasMovingValues());
    EXPECT_NEAR(fillAlpha(button), 0.18 * 255, 2);
}

void sendEnter(QWidget& widget) {
    const QPointF centre = QRectF(widget.rect()).center();
    QEnterEvent event(centre, centre, widget.mapToGlobal(centre));
    QApplication::sendEvent(&widget, &event);
}

// Halfway through its fade the fill is halfway along the ease-out curve between the two states, so a
// change of state never jumps to the new colour.
TEST_F(IslandButtonWidgetTest, FillChangesFadeFromTheColourShownBefore) {
    struct Case {
        const char* name;
        AnimationIntensity intensity;
        bool press;
        double seconds;
        double to;
    };
    // The times are the full length of each fade in seconds, and the last column is the opacity
    // reached. Hover and press take equally long with reduced motion, but end at 0.14 and 0.20.
    const Case cases[] = {
        {"hover at full motion fades over the hover token", AnimationIntensity::standard, false, 0.11, 0.14},
        {"hover with reduced motion uses the reduced fade", AnimationIntensity::reduced, false, 0.12, 0.14},
        {"press with reduced motion uses the reduced fade", AnimationIntensity::reduced, true, 0.12, 0.20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppearanceSettings settings;
        settings.animationIntensity = c.intensity;
        appearance.applySettings(settings);
        IslandIconButton button(appearance, clock, "xmark", "Dismiss", false);
        // A quiet icon button has no fill when idle, so every fade in this test starts from zero.
        EXPECT_EQ(fillAlpha(button), 0);

        if (c.press) {
            sendMouse(button, QEvent::MouseButtonPress);
        } else {
            sendEnter(button);
        }
        EXPECT_EQ(fillAlpha(button), 0) << "the fade starts at the colour shown";
        clock.advance(c.seconds / 2);
        EXPECT_NEAR(fillAlpha(button), c.to * EaseOutCurve::progress(0.5) * 255, 1.5);
        // With the half already passed this makes one and a half times the fade's length, so it
        // must have ended: a hover reads 0.14 × 255, about 36.
        clock.advance(c.seconds);
        EXPECT_NEAR(fillAlpha(button), c.to * 255, 1);
        if (c.press) sendMouse(button, QEvent::MouseButtonRelease);
        // The cases share one clock, so motion started by the release gets a second to finish
        // before this button is destroyed.
        clock.advance(1);
    }
}

// The coverage of the button's idle rendering, summed over its pixels.
int inkCoverage(QWidget& button) {
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Alpha is summed rather than pixels counted, so soft edges count in part and one opaque
        // pixel adds 255. A threshold of 10 * 255 means the ink of ten opaque pixels.
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y));
    }
    return count;
}

TEST_F(IslandButtonWidgetTest, SymbolsPutPixelsDownAndAnUnknownOneKeepsItsSpaceEmpty) {
    IslandIconButton known(appearance, clock, "xmark", "Dismiss", false);
    IslandIconButton unknown(appearance, clock, "no.such.symbol", "Dismiss", false);
    EXPECT_GT(inkCoverage(known), 10 * 255) << "an idle icon button has no fill: the ink is its symbol";
    EXPECT_EQ(inkCoverage(unknown), 0);
    EXPECT_EQ(unknown.size(), known.size());

    IslandPillButton withSymbol(appearance, clock, "Play", QString("play.fill"), false, false);
    IslandPillButton withUnknown(appearance, clock, "Play", QString("no.such.symbol"), false, false);
    IslandPillButton withoutSymbol(appearance, clock, "Play", std::nullopt, false, false);
    // An unknown symbol still reserves its width, so the label stays where it would be beside a
    // real one.
    EXPECT_EQ(withUnknown.sizeHint(), withSymbol.sizeHint());
    EXPECT_GT(withSymbol.sizeHint().width(), withoutSymbol.sizeHint().width());
    withSymbol.resize(withSymbol.sizeHint());
    withUnknown.resize(withUnknown.sizeHint());
    // Both pills have the same size, fill and label, so those cancel out and the difference is the
    // symbol's own ink.
    EXPECT_GT(inkCoverage(withSymbol), inkCoverage(withUnknown) + 10 * 255);
}

// Prominence puts the accent on the symbol, while the fill stays white at a higher opacity, as the
// look test above expects.
TEST_F(IslandButtonWidgetTest, ProminentIconButtonColoursOnlyItsSymbol) {
    IslandIconButton prominent(appearance, clock, "xmark", "Dismiss", true);
    IslandIconButton quiet(appearance, clock, "xmark", "Dismiss", false);
    EXPECT_EQ(prominent.symbolColor(), system.accent);
    EXPECT_EQ(quiet.symbolColor(), DesignTokens::textSecondary);
    EXPECT_EQ(prominent.size(), QSize(28, 28));
    EXPECT_EQ(prominent.accessibleName(), "Dismiss");
    EXPECT_TRUE(prominent.rect().contains(QPoint(1, 14)));
}

}  // namespace
}  // namespace nimbrel
