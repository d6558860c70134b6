#pragma once

#include <QGraphicsEffect>

#include "app/settings/WelcomeArrival.h"

namespace nimbrel {

// Draws a widget at its arrival pose: faded, moved down and scaled about its centre.
class WelcomeArrivalEffect final : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit WelcomeArrivalEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    void setPose(const WelcomeArrival::Pose& pose);
    const WelcomeArrival::Pose& pose() const { return pose_; }

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    WelcomeArrival::Pose pose_;
};

}  // namespace nimbrel
