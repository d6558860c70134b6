#include "app/shelf/FileShelfEmptyView.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/IslandGlass.h"
#include "app/design/IslandPillButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/ShelfViewEnvironment.h"

namespace nimbrel {

using NimbrelLocalization::text;

FileShelfEmptyView::FileShelfEmptyView(const ShelfViewEnvironment& environment, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      addButton_(new IslandPillButton(environment.appearance, environment.frames, text("Add…"), QStringLiteral("plus"),
                                      false, false, this)) {
    connect(addButton_, &QAbstractButton::clicked, this, [this] { environment_.fileHub.addFromOpenPanel(); });
    const auto redraw = [this](const auto&) { follow(); };
    if (environment_.dropTargeted) observations_.push_back(environment_.dropTargeted->addObserver(redraw));
    observations_.push_back(environment_.appearance.sizeScale().addObserver(redraw));
    observations_.push_back(environment_.appearance.accent().addObserver(redraw));
    follow();
}

bool FileShelfEmptyView::isDropTargeted() const {
    return environment_.dropTargeted && environment_.dropTargeted->value();
}

QString FileShelfEmptyView::symbol() const {
    return isDropTargeted() ? QStringLiteral("arrow.down.doc.fill") : QStringLiteral("plus.rectangle.on.folder");
}

QString FileShelfEmptyView::title() const {
    return text(isDropTargeted() ? "Drop to add" : "Drop files here");
}

void FileShelfEmptyView::follow() {
    addButton_->setVisible(!isDropTargeted());
    setAccessibleName(title());
    updateGeometry();
    resizeEvent(nullptr);
    update();
}

FileShelfEmptyView::Stack FileShelfEmptyView::stack() const {
    const AppearanceModel& appearance = environment_.appearance;
    const double f = contentScale(appearance.sizeScale().value());
    Stack result{.symbolSide = SymbolImage::side(appearance.scaledFontSize(26)),
                 .titleHeight = QFontMetricsF(scaledFont(appearance, 13, QFont::DemiBold)).height(),
                 .noteHeight = QFontMetricsF(scaledFont(appearance, 10.5, QFont::Normal)).height(),
                 .spacing = 7 * f,
                 .height = 0};
    result.height = result.symbolSide + result.spacing + result.titleHeight + result.spacing + result.noteHeight;
    if (!isDropTargeted()) result.height += result.spacing + addButton_->sizeHint().height();
    return result;
}

QSize FileShelfEmptyView::sizeHint() const {
    const double f = contentScale(environment_.appearance.sizeScale().value());
    return QSizeF(200, std::max(104 * f, stack().height + 2 * 12 * f)).toSize();
}

void FileShelfEmptyView::resizeEvent(QResizeEvent*) {
    const Stack layout = stack();
    const QSize button = addButton_->sizeHint();
    const double top = (height() - layout.height) / 2;
    const double buttonTop = top + layout.height - button.height();
    addButton_->setGeometry(
        QRectF((width() - button.width()) / 2.0, buttonTop, button.width(), button.height()).toRect());
}

void FileShelfEmptyView::paintEvent(QPaintEvent*) {
    const AppearanceModel& appearance = environment_.appearance;
    const double f = contentScale(appearance.sizeScale().value());
    const bool targeted = isDropTargeted();
    const RGBAColor accent = appearance.accentColor();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    IslandGlass::paintSurface(painter, QRectF(rect()), 18 * f,
                              targeted ? IslandGlassRole::dropTarget : IslandGlassRole::control,
                              targeted ? std::optional(accent.withOpacity(0.48)) : std::nullopt, appearance);
    const Stack layout = stack();
    double y = (height() - layout.height) / 2;
    SymbolImage::paint(painter, QRectF((width() - layout.symbolSide) / 2, y, layout.symbolSide, layout.symbolSide),
                       symbol(), toQColor(targeted ? accent : DesignTokens::textSecondary));
    y += layout.symbolSide + layout.spacing;
    painter.setFont(scaledFont(appearance, 13, QFont::DemiBold));
    painter.setPen(toQColor(DesignTokens::textPrimary));
    painter.drawText(QRectF(0, y, width(), layout.titleHeight), Qt::AlignCenter, title());
    y += layout.titleHeight + layout.spacing;
    painter.setFont(scaledFont(appearance, 10.5, QFont::Normal));
    painter.setPen(toQColor(DesignTokens::textSecondary));
    painter.drawText(QRectF(0, y, width(), layout.noteHeight), Qt::AlignCenter, text("Nothing is copied or saved"));
}

}  // namespace nimbrel
