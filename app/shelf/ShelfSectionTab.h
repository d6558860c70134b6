#pragma once

#include <vector>

#include <QAbstractButton>

#include "app/design/AnimatedValue.h"
#include "app/shelf/ShelfWorkspacePresentation.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;

// A section tab of the Shelf page's header: the section's symbol, its title (left out in the compact
// header) and its count, on glass tinted with the accent while it is the shown section. Always read as
// its title, valued "Selected" or "Not selected". A new look can move in with an animation.
class ShelfSectionTab : public QAbstractButton {
    Q_OBJECT
public:
    // The appearance and the clock outlive the tab.
    ShelfSectionTab(const AppearanceModel& appearance, FrameClock& frames, QWidget* parent = nullptr);

    // The colours move from the look shown to the new one with `animation` (none: at once).
    void setLook(ShelfTabLook look, const MotionAnimation& animation = MotionAnimation::none());
    const ShelfTabLook& look() const { return look_; }
    // The label's colour as drawn now.
    RGBAColor shownLabelColor() const;
    void setShowsTitle(bool showsTitle);
    bool showsTitle() const { return showsTitle_; }
    // The width the tab takes with its title shown or not.
    double widthShowingTitle(bool showsTitle) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double shownProgress() const;
    std::optional<RGBAColor> shownTint() const;

    const AppearanceModel& appearance_;
    ShelfTabLook look_;
    ShelfTabLook previous_;
    // From the previous look (0) to the current one (1).
    AnimatedValue progress_;
    bool showsTitle_ = true;
    std::vector<Subscription> glassObservations_;
};

}  // namespace nimbrel
