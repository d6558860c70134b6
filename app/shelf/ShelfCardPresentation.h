#pragma once

#include <cstdint>
#include <optional>

#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// The lengths of one file card at a size scale: the preview's side, the card's frame and its insides.
struct ShelfCardMetrics {
    double previewSide = 0;
    double width = 0;
    double height = 0;
    double spacing = 0;
    double horizontalPadding = 0;
    double verticalPadding = 0;
    double cornerRadius = 0;
    double previewCornerRadius = 0;

    static ShelfCardMetrics at(double sizeScale);
    bool operator==(const ShelfCardMetrics&) const = default;
};

// How a file card is drawn at a moment of its hover, selection and drag-out changes, each given as how far
// it has come from off (0) to on (1).
struct ShelfCardLook {
    RGBAColor fill;
    RGBAColor border;
    // Of the whole card: dimmed while it is dragged out.
    double opacity = 1;
    double removeGlyphOpacity = 0;

    static ShelfCardLook at(double hover, double selection, double dragged, RGBAColor accent);
    bool operator==(const ShelfCardLook&) const = default;
};

// What a file card says about its item, decided apart from the widget that draws it. Names and paths
// are outside text: they come back unchanged, for plain-text drawing only.
namespace ShelfCardPresentation {

// The side of the remove button's square in the card's top-right corner, in points (not scaled).
inline constexpr double removeSide = 28;
// How far each further item of a drag sits from the one before: right and up.
inline constexpr double dragStepX = 4;
inline constexpr double dragStepY = -3;

// The last component of the path; the whole path when it has none (the root folder).
QString name(const QString& path);
// "Folder" (localized) for a folder; else the size in the locale's units (decimal, as file managers
// count); else the extension in upper case, empty when there is none.
QString caption(const QString& path, bool isDirectory, std::optional<std::int64_t> byteSize, const QLocale& locale);
// The path with the home folder written as a tilde.
QString toolTip(const QString& path, const QString& homePath);
// The remove button of a card of this size: its top-right square.
QRectF removeRect(QSizeF size);
// Where the i-th dragged image sits relative to the first (y down).
QPointF dragOffset(int index);

}  // namespace ShelfCardPresentation
}  // namespace nimbrel
