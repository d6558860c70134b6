#pragma once

#include <QWidget>

namespace nimbrel {

// The miniature island at the top of the welcome window: a black shape, square above and rounded
// below, 26 high and `width` wide, with two small bars and a green dot lying on it at `rowOpacity`.
class WelcomeOverture final : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeOverture(QWidget* parent = nullptr);

    void setShape(double width, double rowOpacity);

    QSize sizeHint() const override { return {220, 26 + 26 + 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double width_ = 178;
    double rowOpacity_ = 1;
};

}  // namespace nimbrel
