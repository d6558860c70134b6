/*
 * Works out how a file card looks and reads from plain numbers and strings, with no widget
 * involved. Lengths come from one content-scale factor, colours and opacities follow progress
 * values from 0 to 1, and the text helpers derive names, captions and tool tips from a path.
 */
#include "app/shelf/ShelfCardPresentation.h"

#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

ShelfCardMetrics ShelfCardMetrics::at(double sizeScale) {
    const double f = contentScale(sizeScale);
    return {.previewSide = 50 * f,
            .width = 86 * f,
            .height = 100 * f,
            .spacing = 5 * f,
            .horizontalPadding = 6 * f,
            .verticalPadding = 7 * f,
            .cornerRadius = 12 * f,
            .previewCornerRadius = 7 * f};
}

namespace {

// A card being dragged out is dimmed to this.
constexpr double draggedOpacity = 0.45;

}  // namespace

ShelfCardLook ShelfCardLook::at(double hover, double selection, double dragged, RGBAColor accent) {
    const RGBAColor hoverFill =
        RGBAColor::mix(DesignTokens::fillQuaternary.withOpacity(0), DesignTokens::fillQuaternary, hover);
    const RGBAColor selectedBorder = accent.withOpacity(0.85);
    // With dragged at 0.5 the opacity is 1 - 0.55 * 0.5 = 0.725; a full drag brings it to 0.45 and
    // the remove glyph to 0 even while hovered.
    return {.fill = RGBAColor::mix(hoverFill, accent.withOpacity(0.16), selection),
            .border = selectedBorder.withOpacity(selectedBorder.alpha * selection),
            .opacity = 1 + (draggedOpacity - 1) * dragged,
            .removeGlyphOpacity = hover * (1 - dragged)};
}

namespace ShelfCardPresentation {

QString name(const QString& path) {
    QString trimmed = path;
    // "/a/docs/" is cut to "/a/docs" and yields "docs"; "/" keeps its one character, leaves an
    // empty last part and so comes back whole.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const QString last = trimmed.mid(slash + 1);
    return last.isEmpty() ? path : last;
}

QString caption(const QString& path, bool isDirectory, std::optional<std::int64_t> byteSize, const QLocale& locale) {
    if (isDirectory) return NimbrelLocalization::text("Folder");
    if (byteSize) return locale.formattedDataSize(*byteSize, 1, QLocale::DataSizeSIFormat);
    const QString file = name(path);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // A leading dot does not begin an extension: ".profile" (0) and "README" (-1) give an empty
    // caption, while "a.tar.gz" gives "GZ".
    if (dot <= 0) return {};
    return file.mid(dot + 1).toUpper();
}

QString toolTip(const QString& path, const QString& homePath) {
    if (homePath.isEmpty() || homePath == QStringLiteral("/")) return path;
    QString home = homePath;
    if (home.endsWith(QLatin1Char('/'))) home.chop(1);
    if (path == home) return QStringLiteral("~");
    // The added slash keeps "/home/ab/x" from matching the home "/home/a".
    if (path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + path.mid(home.size());
    return path;
}

QRectF removeRect(QSizeF size) {
    return {size.width() - removeSide, 0, removeSide, removeSide};
}

QPointF dragOffset(int index) {
    return {dragStepX * index, dragStepY * index};
}

}  // namespace ShelfCardPresentation
}  // namespace nimbrel
