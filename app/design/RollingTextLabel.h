#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include "app/design/ContentTransition.h"
#include "core/appearance/RGBAColor.h"

namespace nimbrel {

class FrameClock;

// A one-line text whose changes roll: the old text rolls up and out as the new one rolls up from below,
// or only cross-fades where motion is reduced; a change without animation swaps at once. The text is
// outside text: drawn as plain text. Main thread only.
class RollingTextLabel final : public QWidget {
    Q_OBJECT
public:
    RollingTextLabel(FrameClock& frames, QFont font, RGBAColor color, QWidget* parent = nullptr);

    // Shows `text`; a different one arrives along `animation`, rolling when `rolls`.
    void setText(const QString& text, const MotionAnimation& animation, bool rolls);
    const QString& text() const { return text_.current(); }
    // How far the running change has come: 1 once the text stands alone.
    double progress() const { return text_.progress(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font_;
    RGBAColor color_;
    ContentTransition<QString> text_;
    bool rolls_ = false;
};

}  // namespace nimbrel
