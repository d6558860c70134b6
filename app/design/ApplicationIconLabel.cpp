/*
 * Turns the application's window icon into a fixed-size square label, or returns null without one.
 */
#include "app/design/ApplicationIconLabel.h"

#include <QApplication>
#include <QIcon>

namespace nimbrel {

QLabel* applicationIconLabel(int points, QWidget* parent) {
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) {
        return nullptr;
    }
    auto* const label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    // The parent's pixel ratio keeps the icon sharp: 16 points at ratio 2 ask for 32 pixels.
    label->setPixmap(icon.pixmap(QSize(points, points), parent != nullptr ? parent->devicePixelRatioF() : 1.0));
    label->setAccessibleName(QString());
    label->setFixedSize(points, points);
    return label;
}

}  // namespace nimbrel
