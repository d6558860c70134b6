#include "app/expanded/PageScrollView.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/EdgeFadeView.h"
#include "app/design/QtColor.h"
#include "app/design/RevealRequest.h"
#include "app/expanded/ExpandedHUDLayout.h"

namespace nimbrel {
namespace {

// Points a wheel moves the page per eighth of a degree: 30 for a notch of 15 degrees.
constexpr int wheelPointsPerEighthDegree = 4;
// The indicator: its width, its distance from the page's right edge (the open island's body starts up to
// 17 points in from its frame, beside the flared top corners, and the indicator keeps 5 inside that), and
// where its track ends at the top and above the page dots.
constexpr int indicatorWidth = 3;
constexpr int indicatorInset = 22;
constexpr int trackTop = 12;
// The band at the page's bottom that the page dots take: every page keeps it free as its bottom padding.
constexpr int dotsBand = static_cast<int>(ExpandedHUDLayout::bottomPadding);
// The shortest thumb.
constexpr int thumbMinimum = 16;

// How far a wheel event scrolls, in points, positive to show what lies below.
int wheelTravel(const QWheelEvent& event) {
    const QPoint pixels = event.pixelDelta();
    return -(!pixels.isNull() ? pixels.y() : event.angleDelta().y() / wheelPointsPerEighthDegree);
}

// The thin thumb over the page: how much of the page shows and where, along the track at the right edge.
class ScrollIndicator final : public QWidget {
public:
    explicit ScrollIndicator(PageScrollView& page) : QWidget(&page), page_(page) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const int natural = page_.content()->height();
        const int track = height() - trackTop - dotsBand;
        if (natural <= 0 || track <= 0 || !page_.scrolls()) return;
        const int thumb = std::clamp(track * page_.height() / natural, std::min(thumbMinimum, track), track);
        const int top = trackTop + (track - thumb) * page_.offset() / page_.maximumOffset();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(DesignTokens::fillSecondary));
        painter.drawRoundedRect(QRectF(0, top, indicatorWidth, thumb), indicatorWidth / 2.0, indicatorWidth / 2.0);
    }

private:
    const PageScrollView& page_;
};

}  // namespace

PageScrollView::PageScrollView(const AppearanceModel& appearance, QWidget* content, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      content_(content),
      topFade_(new EdgeFadeView(Qt::TopEdge, this)),
      bottomFade_(new EdgeFadeView(Qt::BottomEdge, this)),
      indicator_(new ScrollIndicator(*this)) {
    content_->setParent(this);
    topFade_->raise();
    bottomFade_->raise();
    indicator_->raise();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { reveal(now); });
}

int PageScrollView::maximumOffset() const {
    return std::max(0, content_->height() - height());
}

void PageScrollView::fit(int width, int naturalHeight, int visibleHeight) {
    content_->resize(width, std::max(naturalHeight, 0));
    resize(width, std::clamp(visibleHeight, 0, std::max(naturalHeight, 0)));
    indicator_->setGeometry(width - indicatorInset - indicatorWidth, 0, indicatorWidth, height());
    offset_ = std::clamp(offset_, 0, maximumOffset());
    placeContent();
    if (QWidget* const asked = pendingReveal_) {
        pendingReveal_.clear();
        reveal(asked);
    }
}

bool PageScrollView::scrollTo(int offset) {
    const int held = std::clamp(offset, 0, maximumOffset());
    if (held == offset_) return false;
    offset_ = held;
    placeContent();
    return true;
}

bool PageScrollView::event(QEvent* event) {
    if (event->type() != RevealRequest::kind()) return QWidget::event(event);
    // The widget's new place is known once the pager has measured the content again and fitted it.
    pendingReveal_ = static_cast<RevealRequest*>(event)->widget();
    event->accept();
    return true;
}

void PageScrollView::wheelEvent(QWheelEvent* event) {
    // What the page cannot take goes on to the pager and the island.
    event->setAccepted(scrollTo(offset_ + wheelTravel(*event)));
}

int PageScrollView::shownHeight() const {
    // A scrolling page shows its content above the dots' band only.
    return std::max(0, height() - dotsBand);
}

int PageScrollView::fadeReach() const {
    return std::min(EdgeFadeView::reach(appearance_.sizeScale().value()), shownHeight() / 4);
}

void PageScrollView::reveal(QWidget* widget) {
    if (widget == nullptr || !widget->isVisible() || !scrolls() || !content_->isAncestorOf(widget)) return;
    // The widget with the fades' reach around it: a fade shows only where more content lies beyond, so
    // near the content's ends the range holds the scroll short of a margin no fade covers.
    const QRect area =
        QRect(widget->mapTo(content_, QPoint(0, 0)), widget->size()).adjusted(0, -fadeReach(), 0, fadeReach());
    const int shown = shownHeight();
    if (area.top() < offset_) {
        scrollTo(area.top());
    } else if (area.bottom() + 1 > offset_ + shown) {
        scrollTo(std::min(area.top(), area.bottom() + 1 - shown));
    }
}

void PageScrollView::placeContent() {
    content_->move(0, -offset_);
    // A scrolling page shows its content above the dots' band, where it ends its own padding, so that what
    // scrolls never passes under the dots.
    const bool scrolling = scrolls();
    if (scrolling) {
        setMask(QRegion(0, 0, width(), shownHeight()));
    } else {
        clearMask();
    }
    const int reach = fadeReach();
    topFade_->setGeometry(0, 0, width(), reach);
    bottomFade_->setGeometry(0, shownHeight() - reach, width(), reach);
    topFade_->setVisible(scrolling && offset_ > 0);
    bottomFade_->setVisible(scrolling && offset_ < maximumOffset());
    indicator_->setVisible(scrolling);
    indicator_->update();
}

}  // namespace nimbrel
