#pragma once

#include <functional>

#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "app/design/RGBAColor.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;

// A one-line label for outside text that may not fit (track titles). A text that fits is drawn as
// it is; one that overflows scrolls back and forth with faded edges while motion is full, and is cut
// off with an ellipsis otherwise. Always plain text; its accessible name is always the whole text.
class MarqueeText : public QWidget {
    Q_OBJECT
public:
    // Seconds on the wall clock; the cycle follows it, so setting the clock back rests at the start.
    using WallClock = std::function<double()>;

    MarqueeText(const AppearanceModel& appearance, const QString& text, const QFont& font, const RGBAColor& color,
                QWidget* parent = nullptr, WallClock wallClock = systemWallClock);

    static double systemWallClock();

    const QString& text() const { return text_; }
    // A new text always starts its cycle at rest at its beginning.
    void setText(const QString& text);
    bool isScrolling() const { return scrolling_; }
    // How far the text is moved left now.
    double currentOffset() const;
    double textWidth() const { return textWidth_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void measure();
    void updateMode();
    void restartCycle();

    const AppearanceModel& appearance_;
    QString text_;
    QFont font_;
    RGBAColor color_;
    WallClock wallClock_;
    double textWidth_ = 0;
    double phaseStart_ = 0;
    bool scrolling_ = false;
    QTimer frameTimer_;
    Subscription intensityObservation_;
    Subscription reduceMotionObservation_;
};

}  // namespace nimbrel
