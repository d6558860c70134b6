#pragma once

#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "core/appearance/RGBAColor.h"
#include "core/concurrency/Subscription.h"
#include "core/time/MonotonicInstant.h"

namespace nimbrel {

class AppearanceModel;
class TimeSource;

// A one-line label for outside text that may not fit (track titles). A text that fits is drawn as
// it is; one that overflows scrolls back and forth with faded edges while motion is full, and is cut
// off with an ellipsis otherwise. Always plain text; its accessible name is always the whole text.
// The scrolling cycle follows `clock`, the program's continuous clock, which outlives the label: setting
// the system time moves nothing.
class MarqueeText : public QWidget {
    Q_OBJECT
public:
    MarqueeText(const AppearanceModel& appearance, const TimeSource& clock, const QString& text, const QFont& font,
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
    const TimeSource& clock_;
    QString text_;
    QFont font_;
    RGBAColor color_;
    double textWidth_ = 0;
    MonotonicInstant phaseStart_;
    bool scrolling_ = false;
    QTimer frameTimer_;
    Subscription intensityObservation_;
    Subscription reduceMotionObservation_;
};

}  // namespace nimbrel
