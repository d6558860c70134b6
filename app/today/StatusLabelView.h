#pragma once

#include <memory>

#include <QFont>
#include <QWidget>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

class FrameClock;
class ProgressMarkMotion;
class TimeSource;

// A status in one element: a glyph (or, while loading, a progress mark that turns while it is on screen)
// centred in a frame of its own width, then the text, wrapped onto at most `maximumLines` lines (0: as many as it
// needs) and cut with an ellipsis after the last. Assistive technologies read the text.
class StatusLabelView : public QWidget {
    Q_OBJECT
public:
    struct Style {
        double glyphFrameWidth;
        double glyphPointSize;
        double spacing;
        QFont font;
        RGBAColor textColor;
        int maximumLines = 0;
    };

    // `clock` is the program's continuous clock; it and `frames` outlive the view.
    StatusLabelView(const QString& symbol, const QString& text, RGBAColor tint, bool isLoading, Style style,
                    FrameClock& frames, const TimeSource& clock, QWidget* parent = nullptr);
    ~StatusLabelView() override;

    const QString& text() const { return text_; }
    bool isLoading() const { return markMotion_ != nullptr; }
    // None unless loading.
    const ProgressMarkMotion* markMotion() const { return markMotion_.get(); }
    // The lines shown at the present width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QStringList linesFor(double textWidth) const;
    double textLeft() const;

    QString symbol_;
    QString text_;
    RGBAColor tint_;
    Style style_;
    std::unique_ptr<ProgressMarkMotion> markMotion_;
};

}  // namespace nimbrel
