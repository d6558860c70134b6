#pragma once

#include <QWidget>

#include "app/design/ProgressMarkMotion.h"

namespace nimbrel {

// The System page's small spinner: a progress mark of `side` points that turns while it is on screen.
// Decoration only: the row it stands in says what is going on.
class SystemProgressIndicator final : public QWidget {
    Q_OBJECT
public:
    // `clock` is the program's continuous clock; it and `frames` outlive the indicator.
    SystemProgressIndicator(FrameClock& frames, const TimeSource& clock, double side, QWidget* parent = nullptr);

    const ProgressMarkMotion& markMotion() const { return markMotion_; }
    QSize sizeHint() const override;

    // Small and mini sizes of the page's spinners, in points at scale 1.
    static constexpr double smallSide = 16;
    static constexpr double miniSide = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double side_;
    ProgressMarkMotion markMotion_;
};

}  // namespace nimbrel
