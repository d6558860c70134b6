#pragma once

#include <QString>
#include <QWidget>

namespace nimbrel {

class AppearanceModel;

// A short word on a faint capsule ("Expensive", "Constrained"), padded as the network row's badges are.
class CapsuleBadgeView : public QWidget {
    Q_OBJECT
public:
    CapsuleBadgeView(const AppearanceModel& appearance, const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const AppearanceModel& appearance_;
    QString text_;
};

}  // namespace nimbrel
