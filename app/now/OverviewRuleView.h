#pragma once

#include <QWidget>

namespace nimbrel {

// A separator line half a point thick in the separator colour: across the full width (horizontal), or
// standing `length` points tall with `margin` points of space on each side (vertical). Hidden from
// assistive technologies.
class OverviewRuleView : public QWidget {
    Q_OBJECT
public:
    // A horizontal line across the full width.
    explicit OverviewRuleView(QWidget* parent = nullptr);
    // A vertical line.
    OverviewRuleView(double length, double margin, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool vertical_;
    double length_ = 0;
    double margin_ = 0;
};

}  // namespace nimbrel
