/*
 * Paints a settings tab's symbol in white on a rounded tile of the tab's tint. The colour is
 * looked up once, at construction, and each paint draws outline, gradient and symbol afresh from
 * it. The same lookup also colours the sidebar's update badge.
 */
#include "app/settings/SettingsSidebarGlyph.h"

#include <utility>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {

QColor settingsTintColor(SettingsTint tint) {
    switch (tint) {
    case SettingsTint::gray:
        return QColor(142, 142, 147);
    case SettingsTint::orange:
        return toQColor(DesignTokens::systemOrange);
    case SettingsTint::green:
        return toQColor(DesignTokens::systemGreen);
    case SettingsTint::pink:
        return QColor(255, 55, 95);
    case SettingsTint::indigo:
        return toQColor(DesignTokens::systemIndigo);
    case SettingsTint::blue:
        return QColor(10, 132, 255);
    case SettingsTint::red:
        return toQColor(DesignTokens::systemRed);
    case SettingsTint::black:
        return QColor(28, 28, 30);
    }
    // Reached only by a value outside the enumerators, which gets the same gray as
    // SettingsTint::gray.
    return QColor(142, 142, 147);
}

SettingsSidebarGlyph::SettingsSidebarGlyph(QString symbol, SettingsTint tint, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), tint_(settingsTintColor(tint)) {
    setFixedSize(side, side);
    // Mouse events pass through to what lies beneath, so the glyph does not take clicks meant for
    // its row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsSidebarGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, side, side);
    QPainterPath outline;
    ContinuousRoundedRect::add(outline, tile, 6, 6);
    // The tint's standard gradient: a little lighter at the top.
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    // In QColor's terms 118 means 1.18 times the brightness.
    fill.setColorAt(0, tint_.lighter(118));
    fill.setColorAt(1, tint_);
    painter.fillPath(outline, fill);
    const double symbolSide = SymbolImage::side(11);
    // Halving what the symbol leaves free of the tile gives equal margins on all sides.
    SymbolImage::paint(painter, QRectF((side - symbolSide) / 2, (side - symbolSide) / 2, symbolSide, symbolSide),
                       symbol_, Qt::white);
}

}  // namespace nimbrel
