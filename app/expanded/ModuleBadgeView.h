#pragma once

#include <QString>
#include <QWidget>

#include "core/appearance/RGBAColor.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;

// The round icon badge at the start of a module row: a circle of the event's tint, faint, with the
// event's symbol on it in the full tint. Decorative: the module view beside it says what it shows.
class ModuleBadgeView : public QWidget {
    Q_OBJECT
public:
    static constexpr double circleOpacity = 0.13;
    // The symbol stands as tall as text of this size, scaled.
    static constexpr double symbolFontSize = 14;

    ModuleBadgeView(const AppearanceModel& appearance, const QString& symbol, const RGBAColor& tint,
                    QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    const RGBAColor& tint() const { return tint_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const AppearanceModel& appearance_;
    QString symbol_;
    RGBAColor tint_;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
