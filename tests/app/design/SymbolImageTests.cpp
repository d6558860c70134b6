/*
 * Draws symbols from the catalogue into images and judges them by their pixels. The helpers reduce
 * an image to two numbers, the pixels at least half covered and the pixels whose alpha differs
 * from another image's, and the tests compare these with generous thresholds instead of stored
 * pictures. Painting through a painter or a widget is held against the directly made image, and
 * names outside the catalogue must leave the canvas untouched and the log nearly so.
 */
#include "app/design/SymbolImage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QPainter>
#include <QWidget>

#include "app/design/SymbolCatalogue.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

class SymbolImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }
};

// The symbol at 48 × 48 pixels, two per unit of its drawing.
QImage drawn(const QString& name, const QColor& color = Qt::white) {
    // Size 24 at a ratio of 2 gives 48 pixels a side, on which the coordinates and pixel counts in
    // the tests rest.
    return SymbolImage::image(name, 24, 2, color);
}

// How many pixels are at least half covered.
int ink(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) >= 128 ? 1 : 0;
    }
    return count;
}

// Compares alpha alone, so a change of colour goes unnoticed; differences up to 64 pass as
// smoothing. The loops follow the size of the first image, so the second must be at least as
// large.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 64 ? 1 : 0;
    }
    return count;
}

TEST_F(SymbolImageTest, EveryCatalogueEntryLoadsAndDrawsInItsColour) {
    const QStringList names = SymbolCatalogue::names();
    for (const char* used :
         {"xmark", "play.fill", "gearshape", "sparkle", "checkmark.seal", "moon.fill", "video.fill"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(used))) << used;
    }
    const QColor amber(255, 159, 10);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // A missing drawing ends the test here, before anything is measured on its image.
        ASSERT_NE(SymbolCatalogue::drawing(name), nullptr);
        const QImage image = drawn(name, amber);
        ASSERT_EQ(image.size(), QSize(48, 48));
        const int covered = ink(image);
        // Of 2304 pixels, more than 92 and fewer than 2073 must be covered, which catches both a
        // blank image and a filled square.
        EXPECT_GT(covered, 48 * 48 / 25) << "draws something";
        EXPECT_LT(covered, 48 * 48 * 9 / 10) << "is a shape, not a block";
        // Fully covered pixels carry exactly the colour asked for.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 255) {
                    ASSERT_EQ(QColor(pixel), amber) << x << "," << y;
                }
            }
        }
    }
}

// A ".fill" symbol is its outline filled in, a ".slash" one is struck through, and every ".circle" one
// sits in a circle that reaches the middle of each side of its square.
TEST_F(SymbolImageTest, VariantsLookLikeWhatTheirNamesSay) {
    const QStringList names = SymbolCatalogue::names();
    int pairs = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The suffix ".fill" is five characters long, so chopping five leaves the outline's name;
        // a filled symbol without an outline in the catalogue is passed over.
        if (name.endsWith(QStringLiteral(".fill")) && names.contains(name.chopped(5))) {
            // At least a tenth more ink is asked for, so that smoothing at the edges cannot decide
            // the result.
            EXPECT_GT(ink(drawn(name)), ink(drawn(name.chopped(5))) * 11 / 10);
            ++pairs;
        }
        QString unslashed = name;
        // The replacement edits the copy in place and returns it, so the comparison tells whether
        // the name had a slash part at all. It works in mid-name too: "speaker.slash.fill" becomes
        // "speaker.fill".
        if (unslashed.replace(QStringLiteral(".slash"), QString()) != name && names.contains(unslashed)) {
            EXPECT_GT(differingPixels(drawn(name), drawn(unslashed)), 48 * 48 / 20);
            ++pairs;
        }
        // Splitting at the dots matches "circle" only as a whole part of the name, wherever it
        // stands.
        if (name.split(u'.').contains(QStringLiteral("circle"))) {
            const QImage image = drawn(name);
            // At two pixels per unit the points lie two units inside each side; 43 mirrors 4,
            // since the last pixel is 47.
            for (const QPoint edge : {QPoint(24, 4), QPoint(4, 24), QPoint(43, 24), QPoint(24, 43)}) {
                EXPECT_GE(qAlpha(image.pixel(edge)), 128) << edge.x() << "," << edge.y();
            }
        }
    }
    // The catalogue decides which names are compared, so without this count the loop could pass
    // having checked no pair.
    EXPECT_GE(pairs, 10) << "the variant checks ran";
    // White in a drawing erases: the cross of a filled circle shows what lies beneath.
    EXPECT_EQ(qAlpha(drawn(QStringLiteral("circle.fill")).pixel(24, 24)), 255);
    EXPECT_EQ(qAlpha(drawn(QStringLiteral("xmark.circle.fill")).pixel(24, 24)), 0);
}

TEST_F(SymbolImageTest, PaintsSharpAtTheDevicePixelRatio) {
    QImage canvas(56, 56, QImage::Format_ARGB32_Premultiplied);
    // The painter now works in 28 × 28 logical units over 56 × 56 pixels, the same grid as the
    // image made at ratio 2 below.
    canvas.setDevicePixelRatio(2);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    SymbolImage::paint(painter, QRectF(0, 0, 28, 28), QStringLiteral("xmark"), Qt::white);
    painter.end();
    const QImage exact = SymbolImage::image(QStringLiteral("xmark"), 28, 2, Qt::white);
    EXPECT_EQ(differingPixels(canvas, exact), 0);
    EXPECT_EQ(ink(canvas), ink(exact));

    // A view on a screen of one pixel per point, rendered into the same canvas, draws at the canvas's
    // ratio too.
    class SymbolWidget final : public QWidget {
        void paintEvent(QPaintEvent*) override {
            QPainter on(this);
            SymbolImage::paint(on, QRectF(0, 0, 28, 28), QStringLiteral("xmark"), Qt::white);
        }
    } view;
    view.resize(28, 28);
    // The widget's own ratio must differ from the canvas's, or the drawing could take either one
    // and still pass.
    ASSERT_EQ(view.devicePixelRatioF(), 1);
    // Wipes the earlier drawing, which would otherwise satisfy the comparison by itself.
    canvas.fill(Qt::transparent);
    // Passing only DrawChildren leaves out the window background, which would cover the
    // transparent pixels and spoil the alpha comparison.
    view.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(differingPixels(canvas, exact), 0);
}

TEST_F(SymbolImageTest, UnknownEmptyAndForeignNamesPaintNothingAndAreLoggedOnce) {
    testing_support::LogCapture log;
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Names no other test uses: each name is logged once per run.
    for (const char* name : {"unknown.in.this.test", "unknown.in.this.test", "", "../symbols/xmark", "XMARK"}) {
        SymbolImage::paint(painter, QRectF(4, 4, 32, 32), QString::fromLatin1(name), Qt::white);
        EXPECT_TRUE(SymbolImage::image(QString::fromLatin1(name), 32, 1, Qt::white).isNull()) << name;
    }
    painter.end();
    EXPECT_EQ(ink(canvas), 0);
    // The ink count ignores pixels less than half covered; comparing whole images also catches a
    // faint trace.
    EXPECT_EQ(canvas, [] {
        QImage empty(40, 40, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());
    const auto linesNaming = [&log](const std::string& quotedName) {
        // The names are searched with their quotation marks, so a longer name containing one of
        // them is not counted.
        return std::ranges::count_if(log.lines(), [&](const testing_support::LogLine& line) {
            return line.type == QtDebugMsg && line.category == "com.nimbrel.app.windowing" &&
                   line.message.find(quotedName) != std::string::npos;
        });
    };
    EXPECT_EQ(linesNaming("\"unknown.in.this.test\""), 1);
    EXPECT_EQ(linesNaming("\"../symbols/xmark\""), 1);
    EXPECT_EQ(linesNaming("\"XMARK\""), 1);
}

}  // namespace
}  // namespace nimbrel
