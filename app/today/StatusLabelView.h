#pragma once

#include <QFont>
#include <QWidget>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// A status in one element: a glyph (or a small progress indicator while loading) centred in a frame of
// its own width, then the text, wrapped onto at most `maximumLines` lines (0: as many as it needs) and
// cut with an ellipsis after the last. Assistive technologies read the text.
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

    StatusLabelView(const QString& symbol, const QString& text, RGBAColor tint, bool isLoading, Style style,
                    QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    bool isLoading() const { return isLoading_; }
    // The lines shown at the present width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesFor(double textWidth) const;
    double textLeft() const;

    QString symbol_;
    QString text_;
    RGBAColor tint_;
    bool isLoading_;
    Style style_;
};

}  // namespace nimbrel
