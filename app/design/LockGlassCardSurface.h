#pragma once

#include <optional>
#include <vector>

#include <QPainterPath>
#include <QWidget>

#include "app/design/LockGlassLook.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;

// Whether a lock card's surface draws its shadow, in room left for it around the card, or stands exactly
// on the card (a window cut to the card's outline shows nothing beyond it).
enum class LockCardShadow { drawn, none };

// The lock-screen card's body: a container that draws the card's material behind its content, by the
// user's glass style, material opacity, Reduce Transparency, the contrast flags and whether anything
// shows behind the card. There is no native glass on this platform, and no blur of what lies behind a
// window: where the system would use its glass, the washed (legacy) material is drawn, and where a blur
// would be, the style's translucent fill lets what lies behind the card show through.
class LockGlassCardSurface : public QWidget {
    Q_OBJECT
public:
    // Room around the card for its drawn shadow (radius 18, 8 points down), on every side.
    static constexpr int shadowMargin = 26;

    // The appearance model must outlive the surface. The content becomes the surface's child. `backdrop`
    // tells whether anything shows behind the card; none where no one knows.
    LockGlassCardSurface(const AppearanceModel& appearance, double cornerRadius, LockCardShadow shadow,
                         QWidget* content, std::optional<ObservableReader<bool>> backdrop, QWidget* parent = nullptr);

    LockGlassRenderingMode renderingMode() const;

    // The card's outline: a continuous rounded rectangle, its corners no rounder than half its shorter side.
    static QPainterPath cardShape(const QRectF& card, double cornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLegacy(QPainter& painter, const QRectF& card, bool contrast);
    void paintTranslucent(QPainter& painter, const QRectF& card, bool contrast);
    void paintOpaque(QPainter& painter, const QRectF& card);
    void paintTranslucentFill(QPainter& painter, const QRectF& card);

    const AppearanceModel& appearance_;
    std::optional<ObservableReader<bool>> backdrop_;
    double cornerRadius_;
    // Room around the card: shadowMargin when the shadow is drawn, else none.
    int margin_;
    std::vector<Subscription> redrawObservations_;
};

}  // namespace nimbrel
