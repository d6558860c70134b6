#pragma once

#include <QColor>
#include <QWidget>

namespace nimbrel {

// A level bar for a style tile: a faint full-width track with a capsule of `fill` over `progress` of
// its width (not clamped), 5 points high, 18 points in from either side.
class SettingsBarPreview : public QWidget {
public:
    static constexpr int barHeight = 5;
    static constexpr int sideMargin = 18;

    SettingsBarPreview(QColor fill, double progress, QWidget* parent = nullptr);

    void setFill(QColor fill) {
        fill_ = fill;
        update();
    }
    QColor fill() const { return fill_; }

    QSize sizeHint() const override { return {2 * sideMargin + 40, barHeight}; }
    // The filled capsule's width for a track of the given width.
    double fillWidth(double trackWidth) const { return progress_ * trackWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    double progress_;
};

}  // namespace nimbrel
