#pragma once

#include <QWidget>

namespace nimbrel {

// Two views side by side when they fit the width, else one above the other: on one line the first at its
// ideal width, at least `gap` of space, and the second at its ideal width, at the trailing edge when
// `stackedAlignment` is trailing (else right after the gap); stacked, the first at the leading edge and
// `spacing` below it the second, at the edge `stackedAlignment` says.
// Either view may be absent.
class FittingPairView : public QWidget {
    Q_OBJECT
public:
    FittingPairView(QWidget* first, QWidget* second, double gap, double spacing, Qt::Alignment stackedAlignment,
                    QWidget* parent = nullptr);

    // Whether the two share one line at the present width.
    bool isOneLine() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool fitsOneLine(int width) const;
    void place();

    QWidget* first_;
    QWidget* second_;
    double gap_;
    double spacing_;
    Qt::Alignment stackedAlignment_;
};

}  // namespace nimbrel
