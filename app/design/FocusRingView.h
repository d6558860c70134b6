#pragma once

#include <optional>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include "app/design/FocusRingLook.h"
#include "app/design/FocusRingPolicy.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;

// The keyboard focus ring of the controls of a host (the expanded island, the welcome window): a view
// over the whole of its host that draws the ring (FocusRingLook) around the host's focused descendant
// while FocusRingPolicy shows it, cut to the part of the control its containers (a scrolling page, the
// pager) show. The policy hears of the keys the host and its descendants receive and of the pointer's
// presses anywhere in the host's window. The view takes no input and follows the focus, the control's
// and its containers' moves, the accent colour and whether contrast is wanted; the host keeps it over
// its other children. The host itself shows no ring. It hears all of this as an event filter of the
// whole application while it lives: every event of the program passes through its filter, which looks
// at the event's type first.
class FocusRingView : public QWidget {
    Q_OBJECT
public:
    FocusRingView(const AppearanceModel& appearance, QWidget& host);

    // The control the ring stands around now, or null while none shows.
    QWidget* ringedControl() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The ring to draw and the part of the view it may cover.
    struct Placement {
        FocusRingLook::Ring ring;
        QRectF clip;
    };

    bool inHost(const QObject* object) const;
    void follow(QWidget* focused);
    std::optional<Placement> placement() const;
    // Paints the ring again where it stood and where it stands now.
    void refresh();

    const AppearanceModel& appearance_;
    QWidget& host_;
    FocusRingPolicy policy_;
    // The host's focused descendant.
    QPointer<QWidget> focused_;
    // Where the ring was last asked to be drawn.
    QRect drawnArea_;
    std::vector<Subscription> appearanceObservations_;
};

}  // namespace nimbrel
