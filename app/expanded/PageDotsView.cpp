/*
 * Draws the row of page dots and turns presses into page selections. The dotted page, which has
 * the wide capsule, and the selected page, which has the Tab stop, are separate and set by
 * separate calls. A press only tells the navigation model; the capsules move when setDottedPage()
 * is called. Each dot animates its own width, while the opacity is shared: the dots read it from
 * the row as they paint, and its change handler repaints them all.
 */
#include "app/expanded/PageDotsView.h"

#include <cmath>
#include <cstddef>

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>

#include "app/design/AppearanceModel.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/MotionTokens.h"
#include "app/design/QtColor.h"
#include "app/expanded/ExpandedHUDPresentation.h"

namespace nimbrel {

// One dot: a clear square that takes the press, with its capsule in the middle.
class PageDotsView::DotButton final : public QAbstractButton {
public:
    DotButton(const PageDotsView& row, FrameClock& clock, HUDPage page, QWidget* parent)
        : QAbstractButton(parent), row_(row), width_(clock, PageDotsLook::capsuleWidth(false)), page_(page) {
        setFixedSize(static_cast<int>(PageDotsLook::buttonSide), static_cast<int>(PageDotsLook::buttonSide));
        setAccessibleName(accessibilityLabel(page));
        setToolTip(accessibilityLabel(page));
        width_.setChangeHandler([this](double) { update(); });
    }

    HUDPage page() const { return page_; }
    void mark(bool marked, const MotionAnimation& animation) {
        marked_ = marked;
        width_.animateTo(PageDotsLook::capsuleWidth(marked), animation);
        // The fill follows marked_ at once, so the repaint is asked for here and does not wait for
        // the width to change.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double opacity = row_.opacity();
        // Only the painting stops at zero opacity; the button itself stays in place.
        if (opacity <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(PageDotsLook::capsuleFill(marked_)));
        const double w = width_.value();
        const double h = PageDotsLook::capsuleHeight;
        // Centred on the current width, so the capsule grows evenly to both sides.
        const QRectF capsule((width() - w) / 2, (height() - h) / 2, w, h);
        painter.drawRoundedRect(capsule, h / 2, h / 2);
    }

private:
    const PageDotsView& row_;
    AnimatedValue width_;
    HUDPage page_;
    bool marked_ = false;
};

PageDotsView::PageDotsView(const AppearanceModel& appearance, FrameClock& clock, HUDNavigationModel& navigation,
                           QWidget* parent)
    : QWidget(parent), appearance_(appearance), opacity_(clock, 0) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, static_cast<int>(PageDotsLook::bottomPadding));
    row->setSpacing(static_cast<int>(PageDotsLook::spacing));
    for (std::size_t i = 0; i < allHUDPages.size(); ++i) {
        auto* button = new DotButton(*this, clock, allHUDPages[i], this);
        buttons_[i] = button;
        row->addWidget(button);
        connect(button, &QAbstractButton::clicked, this,
                [&navigation, page = allHUDPages[i]] { navigation.selectPage(page); });
    }
    // dottedPage_ already starts at HUDPage::now, so setDottedPage() would return early for it and
    // leave the dot narrow. The first button is marked directly instead, which relies on that page
    // being first in allHUDPages.
    buttons_.front()->mark(true, MotionAnimation::none());
    setSelectedPage(navigation.selectedPage().value());
    opacity_.setChangeHandler([this](double) {
        for (DotButton* button : buttons_)
            button->update();
    });
}

PageDotsView::~PageDotsView() = default;

void PageDotsView::setDottedPage(HUDPage page) {
    if (page == dottedPage_) return;
    dottedPage_ = page;
    const bool full = appearance_.motionBehavior() == ResolvedMotionBehavior::full;
    const MotionAnimation animation = full ? MotionTokens::peek : MotionAnimation::none();
    // Marking every dot narrows the old one in the same pass that widens the new one.
    for (DotButton* button : buttons_)
        button->mark(button->page() == page, animation);
}

void PageDotsView::setSelectedPage(HUDPage page) {
    QAbstractButton* const stop = button(page);
    // With no focus widget at all this is false, so the row never takes focus from elsewhere.
    const bool handsFocusOn = isAncestorOf(QApplication::focusWidget());
    // The new stop accepts Tab and takes over the focus before the others give up theirs, so focus
    // is not left on a dot that Tab can no longer reach.
    stop->setFocusPolicy(Qt::TabFocus);
    if (handsFocusOn) stop->setFocus(Qt::OtherFocusReason);
    for (DotButton* other : buttons_) {
        if (other != stop) other->setFocusPolicy(Qt::NoFocus);
    }
}

void PageDotsView::setOpacity(double opacity, const MotionAnimation& animation) {
    opacity_.animateTo(opacity, animation);
}

QAbstractButton* PageDotsView::button(HUDPage page) const {
    // The page's enum value is the index, so allHUDPages must list the pages in the order of their
    // values, from 0.
    return buttons_[static_cast<std::size_t>(page)];
}

QSize PageDotsView::sizeHint() const {
    const double count = static_cast<double>(allHUDPages.size());
    // There is one gap fewer than there are buttons: three pages would take three sides and two
    // spacings.
    const double width = count * PageDotsLook::buttonSide + (count - 1) * PageDotsLook::spacing;
    return {static_cast<int>(std::lround(width)),
            static_cast<int>(std::lround(PageDotsLook::buttonSide + PageDotsLook::bottomPadding))};
}

// Moving from the row onto one of its dots sends the row no leave event, so the handler hears of
// the row as a whole.
void PageDotsView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (hoverHandler_) hoverHandler_(true);
}

void PageDotsView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (hoverHandler_) hoverHandler_(false);
}

}  // namespace nimbrel
