#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "app/design/AnimatedValue.h"
#include "app/design/HUDPage.h"

class QAbstractButton;

namespace nimbrel {

class AppearanceModel;
class HUDNavigationModel;

// The page dots below the pager: one button per page in pager order, a wide capsule for the page the
// dots mark and narrow ones for the others. Pressing a dot selects its page; each is read out (and
// shown as its tooltip) by its page's label. The dot of the selected page is the row's one Tab stop.
// The row fades as a whole to the opacity its owner gives.
class PageDotsView : public QWidget {
    Q_OBJECT
public:
    // The clock and the navigation model outlive the dots.
    PageDotsView(const AppearanceModel& appearance, FrameClock& clock, HUDNavigationModel& navigation,
                 QWidget* parent = nullptr);
    ~PageDotsView() override;

    // Marks a page; the capsules move with the peek spring at full motion, at once otherwise.
    void setDottedPage(HUDPage page);
    HUDPage dottedPage() const { return dottedPage_; }
    // Makes the page's dot the row's Tab stop; a dot that has the focus hands it on to that one.
    void setSelectedPage(HUDPage page);
    // Fades the row to `opacity` with `animation`.
    void setOpacity(double opacity, const MotionAnimation& animation);
    double opacity() const { return opacity_.value(); }
    QAbstractButton* button(HUDPage page) const;
    // Told when the pointer enters (true) or leaves (false) the row.
    void setHoverHandler(std::function<void(bool)> handler) { hoverHandler_ = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    class DotButton;

    const AppearanceModel& appearance_;
    HUDPage dottedPage_ = HUDPage::now;
    AnimatedValue opacity_;
    std::array<DotButton*, allHUDPages.size()> buttons_{};
    std::function<void(bool)> hoverHandler_;
};

}  // namespace nimbrel
