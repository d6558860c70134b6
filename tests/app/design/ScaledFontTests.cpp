/*
 * Checks that fonts asked for in logical pixels come out at that size, in the intended face and
 * weight, and that scaling and shrinking stop at their limits. Sizes are compared with a reference
 * font set directly in pixels, both by Qt's metrics and by the ink actually drawn. The last test
 * needs no installed font, because it hands the family chooser its own list of available families
 * and reads the captured log.
 */
#include "app/design/ScaledFont.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

class ScaledFontTest : public ::testing::Test {
protected:
    // Qt's font classes need a running application object, so it is made before the first test of
    // the suite.
    static void SetUpTestSuite() { testing_support::qtApplication(); }
};

// A font of `pixels` whole pixels in the island's face, set through Qt's pixel unit.
QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font(textFontFamily());
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The height in pixels of the ink of a capital H drawn in `font`.
int capitalInkHeight(const QFont& font) {
    // The baseline at 150 leaves room above it for a capital of the largest size tested, 100
    // pixels.
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 150), QStringLiteral("H"));
    painter.end();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels less than half covered are antialiased fringe and would make the height
            // depend on smoothing.
            if (qAlpha(image.pixel(x, y)) < 128) continue;
            if (top < 0) top = y;
            bottom = y;
        }
    }
    // Both rows are inclusive, so ink from row 80 to row 150 is 71 high; a blank image keeps top
    // at −1 and gives 0.
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(ScaledFontTest, SizesAreLogicalPixelsLikeEveryOtherLength) {
    for (const int size : {10, 11, 17, 40, 100}) {
        SCOPED_TRACE(size);
        const QFont font = systemFont(size, QFont::Medium);
        // QFontInfo describes the font Qt really matched, where QFont would only repeat the
        // request.
        EXPECT_EQ(QFontInfo(font).pixelSize(), size);
        EXPECT_NEAR(QFontMetricsF(font).height(), QFontMetricsF(pixelFont(size, QFont::Medium)).height(), 0.05);
        // The edge rows may fall on either side of the half-covered threshold, so one pixel of
        // difference is allowed.
        EXPECT_NEAR(capitalInkHeight(font), capitalInkHeight(pixelFont(size, QFont::Medium)), 1);
    }
    // The request keeps a fractional size; Qt's font engines draw it at the nearest whole pixel.
    EXPECT_LT(systemFont(12.5, QFont::Normal).pointSizeF(), systemFont(13, QFont::Normal).pointSizeF());
    // Together with the check above, this puts 12.5 strictly between 12 and 13, so a request
    // rounded to either neighbour fails.
    EXPECT_GT(systemFont(12.5, QFont::Normal).pointSizeF(), systemFont(12, QFont::Normal).pointSizeF());

    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance(system);
    AppearanceSettings settings;
    // Beyond the largest scale on purpose: 2.0 is held at 1.6, so 10 becomes 16 and not 20.
    settings.sizeScale = 2.0;
    appearance.applySettings(settings);
    EXPECT_EQ(QFontInfo(scaledFont(appearance, 10, QFont::Normal)).pixelSize(), 16) << "10 at the largest scale, 1.6";
    settings.sizeScale = 0.5;
    appearance.applySettings(settings);
    // Half of 12 would be 6, but media text is held at a scale of at least 1.
    EXPECT_EQ(QFontInfo(scaledMediaFont(appearance, 12, QFont::Normal)).pixelSize(), 12) << "media text never shrinks";
}

TEST_F(ScaledFontTest, TextIsSetInTheIslandFaceWhoseDigitsNeverJump) {
    for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
        SCOPED_TRACE(weight);
        for (const double size : {11.0, 100.0}) {
            const QFont font = systemFont(size, weight);
            // If the face were not available, Qt would substitute another one, and the matched
            // family would differ here.
            EXPECT_EQ(QFontInfo(font).family(), islandFontFace.family);
            const QFontMetricsF metrics(font);
            for (char digit = '1'; digit <= '9'; ++digit) {
                // Equal advances for all ten digits keep a changing number, such as a running
                // clock, at one width.
                EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QChar(digit)), metrics.horizontalAdvance(QChar('0')))
                    << "digit " << digit << " at " << size;
            }
        }
    }
}

TEST_F(ScaledFontTest, DesignsKeepTheirOwnFaces) {
    const QFontInfo standard(systemFont(12, QFont::Normal));
    const QFontInfo rounded(systemFont(12, QFont::Normal, FontDesign::rounded));
    const QFontInfo monospaced(systemFont(12, QFont::Normal, FontDesign::monospaced));
    const QFontInfo serif(systemFont(12, QFont::Normal, FontDesign::serif));
    // The rounded design shares the standard face; only the monospaced and serif designs bring
    // another family.
    EXPECT_EQ(rounded.family(), standard.family());
    EXPECT_EQ(monospaced.family(), monospacedFontFace.family);
    EXPECT_TRUE(monospaced.fixedPitch());
    EXPECT_FALSE(standard.fixedPitch());
    EXPECT_NE(serif.family(), standard.family());
    EXPECT_NE(serif.family(), monospaced.family());
    for (const QFontInfo* info : {&rounded, &monospaced, &serif})
        EXPECT_EQ(info->pixelSize(), 12) << info->family().toStdString();
}

TEST_F(ScaledFontTest, AFontShrinksToFitItsWidthButNoFurtherThanItsMinimumScale) {
    const QFont font = systemFont(20, QFont::DemiBold);
    const QString title = QStringLiteral("Media player");
    const double natural = QFontMetricsF(font).horizontalAdvance(title);
    struct Case {
        double width;
        double minimumScale;
        double scale;
    };
    // In turn: room to spare leaves the size alone and never enlarges it; 95% of the natural width
    // needs a scale of 0.95, which 0.9 permits; half the width stops at 0.9, so the text still
    // overflows; a minimum of 1 forbids shrinking.
    for (const Case& c : {Case{natural + 10, 0.9, 1}, Case{natural * 0.95, 0.9, 0.95}, Case{natural / 2, 0.9, 0.9},
                          Case{natural / 2, 1, 1}}) {
        SCOPED_TRACE(c.width);
        const QFont fitted = shrunkToFit(font, title, c.width, c.minimumScale);
        EXPECT_NEAR(fitted.pointSizeF(), font.pointSizeF() * c.scale, 1e-6);
        EXPECT_EQ(fitted.weight(), QFont::DemiBold);
    }
}

TEST(FontFamilyTest, FallsBackWithALogLineNamingThePackageWhenTheFaceIsMissing) {
    testing_support::LogCapture log;
    // The wanted face is second in the list, so it must be found by name and not by position, and
    // the fallback stays unused.
    EXPECT_EQ(chooseFontFamily(islandFontFace, {QStringLiteral("DejaVu Sans"), islandFontFace.family},
                               QStringLiteral("DejaVu Sans")),
              islandFontFace.family);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(chooseFontFamily(monospacedFontFace, {islandFontFace.family}, QStringLiteral("monospace")),
              QStringLiteral("monospace"));
    // The checks below index the first line, so the test has to stop here if none was logged.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, QtWarningMsg);
    EXPECT_EQ(log.lines()[0].category, "com.nimbrel.app.windowing");
    EXPECT_NE(log.lines()[0].message.find("DejaVu Sans Mono"), std::string::npos);
    EXPECT_NE(log.lines()[0].message.find("fonts-dejavu-core"), std::string::npos);
}

}  // namespace
}  // namespace nimbrel
