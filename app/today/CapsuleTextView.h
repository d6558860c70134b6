#pragma once

#include <QFont>
#include <QWidget>

#include "app/design/PictureCache.h"
#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// A short text on a filled capsule, inset 5 points at the sides and 1 point above and below ("2 overdue",
// a to-do's deadline). The text is plain text on one line.
class CapsuleTextView : public QWidget {
    Q_OBJECT
public:
    CapsuleTextView(const QString& text, const QFont& font, RGBAColor textColor, RGBAColor fill,
                    QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    RGBAColor textColor() const { return textColor_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
    RGBAColor textColor_;
    RGBAColor fill_;
    // The text and font never change: the size is measured once.
    QSize naturalSize_;
    PictureCache<> picture_;
};

// A symbol of the catalogue drawn at a point size, centred in its box.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& symbol, double pointSize, RGBAColor color, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double pointSize_;
    RGBAColor color_;
};

}  // namespace nimbrel
