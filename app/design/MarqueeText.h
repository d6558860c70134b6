#pragma once

#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "core/appearance/RGBAColor.h"
#include "core/concurrency/Subscription.h"
#include "core/time/WallClock.h"

namespace nimbrel {

class AppearanceModel;

// A one-line label for outside text that may not fit (track titles). A text that fits is drawn as
// it is; one that overflows scrolls back and forth with faded edges while motion is full, and is cut
// off with an ellipsis otherwise. Always plain text; its accessible name is always the whole text.
// The scrolling cycle follows `wallClock`, which outlives the label: setting the clock back rests the
// text at its start.
class MarqueeText : public QWidget {
    Q_OBJECT
public:
    MarqueeText(const AppearanceModel& appearance, const WallClock& wallClock, const QString& text, const QFont& font,
                const RGBAColor& color, QWidget* parent = nullptr);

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
    const WallClock& wallClock_;
    QString text_;
    QFont font_;
    RGBAColor color_;
    double textWidth_ = 0;
    double phaseStart_ = 0;
    bool scrolling_ = false;
    QTimer frameTimer_;
    Subscription intensityObservation_;
    Subscription reduceMotionObservation_;
};

}  // namespace nimbrel
