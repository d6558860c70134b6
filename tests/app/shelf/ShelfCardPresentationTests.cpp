/*
 * Checks the values a shelf card is drawn from: its texts, its colours and opacities, and its
 * sizes. The tests pass plain inputs to static functions and compare what comes back, so they need
 * neither a widget nor a QApplication. Captions run through a table of cases; the other values are
 * checked directly, with points between the end states to pin down how they blend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/design/DesignTokens.h"
#include "app/shelf/ShelfCardPresentation.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct CaptionCase {
    const char* name;
    QString path;
    bool isDirectory;
    // No value means that the size is unknown, which differs from 0: an empty file still says "0
    // bytes".
    std::optional<std::int64_t> byteSize;
    QString caption;
};

class ShelfCardCaptionCases : public testing::TestWithParam<CaptionCase> {};

TEST_P(ShelfCardCaptionCases, SaysWhatTheItemIs) {
    const CaptionCase& row = GetParam();
    // The C locale keeps the decimal point in "1.5 MB" the same on every machine.
    EXPECT_EQ(ShelfCardPresentation::caption(row.path, row.isDirectory, row.byteSize, QLocale::c()), row.caption);
}

// Being a folder outranks a size, and a known size outranks the extension: photo.jpg with
// 1,500,000 bytes gives "1.5 MB", not "JPG". A dot that starts the name or sits in a parent folder
// makes no extension.
INSTANTIATE_TEST_SUITE_P(
    Items, ShelfCardCaptionCases,
    testing::Values(CaptionCase{"Folder", "/home/a/Projects", true, std::nullopt, "Folder"},
                    CaptionCase{"FolderWithSize", "/home/a/Projects.d", true, 4096, "Folder"},
                    CaptionCase{"UnknownSizeShowsTheExtension", "/home/a/report.pdf", false, std::nullopt, "PDF"},
                    CaptionCase{"NoExtensionNoSize", "/home/a/README", false, std::nullopt, ""},
                    CaptionCase{"HiddenFileHasNoExtension", "/home/a/.bashrc", false, std::nullopt, ""},
                    CaptionCase{"DotInTheFolderOnly", "/home/a.b/notes", false, std::nullopt, ""},
                    CaptionCase{"KnownSizeInDecimalUnits", "/home/a/photo.jpg", false, 1'500'000, "1.5 MB"},
                    CaptionCase{"EmptyFile", "/home/a/empty.txt", false, 0, "0 bytes"}),
    testing_support::CaseName());

TEST(ShelfCardPresentation, NamesAnItemByItsLastPathComponent) {
    EXPECT_EQ(ShelfCardPresentation::name(QStringLiteral("/home/a/<b>x &amp; y.txt")),
              QStringLiteral("<b>x &amp; y.txt"));
    // A trailing slash is dropped before the last component is taken; the root has no component
    // and keeps its slash.
    EXPECT_EQ(ShelfCardPresentation::name(QStringLiteral("/home/a/Projects/")), QStringLiteral("Projects"));
    EXPECT_EQ(ShelfCardPresentation::name(QStringLiteral("/")), QStringLiteral("/"));
}

TEST(ShelfCardPresentation, WritesTheHomeFolderAsATilde) {
    const QString home = QStringLiteral("/home/ada");
    EXPECT_EQ(ShelfCardPresentation::toolTip(QStringLiteral("/home/ada/a.txt"), home), QStringLiteral("~/a.txt"));
    EXPECT_EQ(ShelfCardPresentation::toolTip(QStringLiteral("/home/ada"), home), QStringLiteral("~"));
    // The home folder must match whole components: /home/adam starts with the letters of /home/ada
    // but lies outside it.
    EXPECT_EQ(ShelfCardPresentation::toolTip(QStringLiteral("/home/adam/a.txt"), home),
              QStringLiteral("/home/adam/a.txt"));
    // With the root as home every absolute path would match, so the path is left as it is.
    EXPECT_EQ(ShelfCardPresentation::toolTip(QStringLiteral("/tmp/a.txt"), QStringLiteral("/")),
              QStringLiteral("/tmp/a.txt"));
}

TEST(ShelfCardLook, MovesBetweenRestHoverSelectionAndDragOut) {
    const RGBAColor accent = RGBAColor::bytes(255, 149, 0);
    // The three numbers are the progress of hover, selection and drag-out, each from 0 to 1.
    const ShelfCardLook rest = ShelfCardLook::at(0, 0, 0, accent);
    EXPECT_EQ(rest.fill.alpha, 0);
    EXPECT_EQ(rest.border.alpha, 0);
    EXPECT_EQ(rest.opacity, 1);
    EXPECT_EQ(rest.removeGlyphOpacity, 0);
    EXPECT_EQ(ShelfCardLook::at(1, 0, 0, accent).fill, DesignTokens::fillQuaternary);
    EXPECT_EQ(ShelfCardLook::at(1, 0, 0, accent).removeGlyphOpacity, 1);
    const ShelfCardLook selected = ShelfCardLook::at(1, 1, 0, accent);
    EXPECT_EQ(selected.fill, accent.withOpacity(0.16)) << "selection wins over hover";
    EXPECT_EQ(selected.border, accent.withOpacity(0.85));
    const ShelfCardLook dragged = ShelfCardLook::at(1, 1, 1, accent);
    EXPECT_DOUBLE_EQ(dragged.opacity, 0.45);
    EXPECT_EQ(dragged.removeGlyphOpacity, 0);
    // Halfway, the border has 0.85 * 0.5 = 0.425, and the opacity is 1 - 0.55 * 0.5 = 0.725. The
    // remove glyph fades in with hover and out with the drag: 0.5 * (1 - 0.5) = 0.25.
    const ShelfCardLook halfway = ShelfCardLook::at(0.5, 0.5, 0.5, accent);
    EXPECT_NEAR(halfway.border.alpha, 0.425, 1e-9);
    EXPECT_NEAR(halfway.opacity, 0.725, 1e-9);
    EXPECT_NEAR(halfway.removeGlyphOpacity, 0.25, 1e-9);
}

TEST(ShelfCardMetrics, FollowTheSizeScaleWithinItsRange) {
    const ShelfCardMetrics standard = ShelfCardMetrics::at(1.0);
    EXPECT_DOUBLE_EQ(standard.width, 86);
    EXPECT_DOUBLE_EQ(standard.height, 100);
    EXPECT_DOUBLE_EQ(standard.previewSide, 50);
    // Scales below 0.8 count as 0.8, so the width is 86 * 0.8 = 68.8. NaN needs its own case
    // because it compares false with everything and can slip through an ordinary clamp.
    for (const double small : {0.8, 0.2, std::numeric_limits<double>::quiet_NaN()}) {
        const ShelfCardMetrics metrics = ShelfCardMetrics::at(small);
        EXPECT_DOUBLE_EQ(metrics.width, 68.8);
        EXPECT_DOUBLE_EQ(metrics.height, 80);
        EXPECT_DOUBLE_EQ(metrics.previewSide, 40);
    }
    EXPECT_DOUBLE_EQ(ShelfCardMetrics::at(9).width, 86 * 1.6);
}

}  // namespace
}  // namespace nimbrel
