#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "core/settings/SettingsTab.h"

namespace nimbrel {

// The system colour a tab's tile is filled with.
QColor settingsTintColor(SettingsTint tint);

// The rounded, tint-filled tile with a white symbol that marks a tab in the sidebar: 22 × 22 points,
// corner radius 6, the symbol at 11 points.
class SettingsSidebarGlyph final : public QWidget {
    Q_OBJECT

public:
    SettingsSidebarGlyph(QString symbol, SettingsTint tint, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int side = 22;

    QString symbol_;
    QColor tint_;
};

}  // namespace nimbrel
