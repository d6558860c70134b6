#include "app/shelf/ShelfSectionTab.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/IslandGlass.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {
namespace {

// Between the symbol, the title and the count (not scaled).
constexpr double tabSpacing = 5;

struct TabParts {
    double symbolSide;
    double titleWidth;
    double countWidth;
};

}  // namespace

ShelfSectionTab::ShelfSectionTab(const AppearanceModel& appearance, QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ShelfSectionTab::setLook(ShelfTabLook look) {
    if (look == look_) return;
    look_ = std::move(look);
    setAccessibleName(look_.title);
    setAccessibleDescription(look_.accessibleValue);
    updateGeometry();
    update();
}

void ShelfSectionTab::setShowsTitle(bool showsTitle) {
    if (showsTitle_ == showsTitle) return;
    showsTitle_ = showsTitle;
    updateGeometry();
    update();
}

double ShelfSectionTab::widthShowingTitle(bool showsTitle) const {
    const double f = contentScale(appearance_.sizeScale().value());
    double width = SymbolImage::side(9.5 * f);
    if (showsTitle) {
        width += tabSpacing +
                 QFontMetricsF(scaledFont(appearance_, 10.5, QFont::DemiBold)).horizontalAdvance(look_.title);
    }
    if (look_.count) {
        width += tabSpacing +
                 QFontMetricsF(scaledFont(appearance_, 9, QFont::DemiBold)).horizontalAdvance(*look_.count);
    }
    return width + 2 * 9 * f;
}

QSize ShelfSectionTab::sizeHint() const {
    return QSizeF(std::ceil(widthShowingTitle(showsTitle_)),
                  ShelfWorkspacePresentation::tabMinimumHeight(appearance_.sizeScale().value()))
        .toSize();
}

void ShelfSectionTab::paintEvent(QPaintEvent*) {
    const double f = contentScale(appearance_.sizeScale().value());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    IslandGlass::paintSurface(painter, bounds, std::min(13 * f, bounds.height() / 2), IslandGlassRole::control,
                              look_.tint, appearance_);
    const double symbolSide = SymbolImage::side(9.5 * f);
    double x = 9 * f;
    SymbolImage::paint(painter, QRectF(x, (height() - symbolSide) / 2, symbolSide, symbolSide), look_.symbol,
                       toQColor(look_.labelColor));
    x += symbolSide;
    if (showsTitle_) {
        const QFont titleFont = scaledFont(appearance_, 10.5, QFont::DemiBold);
        const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(look_.title);
        x += tabSpacing;
        painter.setFont(titleFont);
        painter.setPen(toQColor(look_.labelColor));
        painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, look_.title);
        x += titleWidth;
    }
    if (look_.count) {
        const QFont countFont = scaledFont(appearance_, 9, QFont::DemiBold);
        x += tabSpacing;
        painter.setFont(countFont);
        painter.setPen(toQColor(look_.countColor));
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, *look_.count);
    }
}

}  // namespace nimbrel
