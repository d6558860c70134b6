#pragma once

#include <QGraphicsEffect>
#include <QPointF>

namespace nimbrel {

// Draws one piece of the island's content (the ribbon, the peek card, the expanded view) at an
// opacity and a scale about an anchor in the content's own coordinates, so that the content fades and
// swells with the island. At full opacity and scale 1 the content draws straight through; otherwise
// it is drawn once into a pixmap, which is then drawn faded and scaled.
class IslandContentEffect final : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit IslandContentEffect(QObject* parent = nullptr);

    double opacity() const { return opacity_; }
    double scale() const { return scale_; }
    void setOpacity(double opacity);
    // Scales about `anchor`, a point in the content's coordinates.
    void setScale(double scale, QPointF anchor);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    double opacity_ = 1;
    double scale_ = 1;
    QPointF anchor_;
};

}  // namespace nimbrel
