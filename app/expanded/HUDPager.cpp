/*
 * Lays the pages side by side on a strip and slides it behind a widget one page wide. The
 * controller holds the position and the height; this widget feeds it page heights, the window and
 * mouse drags, and its hooks call back to move the strip, resize the widget or sync the pages.
 * Pages are built when first needed, then hidden rather than deleted while they aren't rendered,
 * until rebuildPages() drops them.
 */
#include "app/expanded/HUDPager.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>

#include "app/expanded/PageScrollView.h"
#include "app/expanded/PagerMath.h"
#include "app/expanded/PlainPageView.h"

namespace nimbrel {
namespace {

double seconds(const QInputEvent& event) {
    return static_cast<double>(event.timestamp()) / 1000;
}

}  // namespace

HUDPager::HUDPager(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& continuousClock,
                   HUDPagerInputs inputs, PageFactory content, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      controller_(appearance, frames, continuousClock, std::move(inputs)),
      content_(std::move(content)),
      strip_(new QWidget(this)) {
    // The scroll views are children of the strip, so their layout requests can arrive here as well
    // as at the views themselves.
    strip_->installEventFilter(this);
    controller_.setViewHooks({
        .stripMoved = [this] { placeStrip(); },
        .heightMoved = [this] { followHeight(); },
        .pagesChanged =
            [this] {
                // The order matters: syncPages reports the measured heights to the controller, and
                // followHeight then reads the height that results.
                syncPages();
                placeStrip();
                followHeight();
            },
    });
    windowReader_ = std::make_unique<WindowReader>(
        *this, [this](QWindow* window) { controller_.bridge().setWindow(WindowReader::identity(window)); });
}

HUDPager::~HUDPager() = default;

QWidget* HUDPager::pageView(HUDPage page) const {
    const PageScrollView* view = scrollView(page);
    return view == nullptr ? nullptr : view->content();
}

PageScrollView* HUDPager::scrollView(HUDPage page) const {
    const auto found = pageViews_.find(page);
    return found == pageViews_.end() ? nullptr : found->second;
}

void HUDPager::rebuildPages() {
    for (auto& [page, view] : pageViews_) {
        // The view may be the one whose handler runs now: delete it later.
        view->hide();
        view->deleteLater();
    }
    pageViews_.clear();
    // Holds a bare pointer to one of the views just dropped, so it has to go with them.
    dragScroll_.reset();
    syncPages();
    placeStrip();
    followHeight();
}

QSize HUDPager::sizeHint() const {
    return {pageWidth(), static_cast<int>(std::lround(controller_.renderedHeight()))};
}

void HUDPager::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window is restored. The
    // pager was not hidden by the program then, so the controller isn't told that it appears.
    if (event->spontaneous()) return;
    std::map<HUDPage, double> measured;
    const std::vector<HUDPage>& pages = controller_.inputs().pages;
    if (!pages.empty()) {
        // The selected page is built and measured ahead of the others, so the controller has its
        // height when it appears.
        const HUDPage selection = pages[static_cast<std::size_t>(controller_.selectionIndex())];
        measured[selection] = naturalHeight(ensureScrollView(selection)->content());
    }
    controller_.appear(measured);
    syncPages();
    placeStrip();
    followHeight();
}

void HUDPager::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    // Hiding can cut a drag short. Without this, later moves would still count from the old press.
    pressPosition_.reset();
    dragScroll_.reset();
    controller_.disappear();
}

void HUDPager::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressPosition_ = event->position();
    // Drops the samples of the previous drag, so the predicted travel comes from this one alone.
    pointer_.reset();
    pointer_.add(seconds(*event), event->position().x());
}

void HUDPager::mouseMoveEvent(QMouseEvent* event) {
    if (!pressPosition_) {
        event->ignore();
        return;
    }
    pointer_.add(seconds(*event), event->position().x());
    const QPointF translation = event->position() - *pressPosition_;
    controller_.dragChanged(translation.x(), translation.y());
    // Asked after dragChanged, which has just been given the movement. A vertical drag scrolls the
    // page under the pointer's strip position instead of turning it.
    if (controller_.dragIsVertical()) followVerticalDrag(translation.y());
}

void HUDPager::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressPosition_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The release is a sample too and has to be in before predictedTravel() is read.
    pointer_.add(seconds(*event), event->position().x());
    pressPosition_.reset();
    dragScroll_.reset();
    controller_.dragEnded(pointer_.predictedTravel());
}

bool HUDPager::eventFilter(QObject* watched, QEvent* event) {
    // A page asked for a new size (its content's request reaches the scroll view holding it): measure
    // it again.
    if (event->type() == QEvent::LayoutRequest) syncPages();
    return QWidget::eventFilter(watched, event);
}

int HUDPager::pageWidth() const {
    return static_cast<int>(std::lround(std::max(0.0, controller_.inputs().pageWidth)));
}

// Gives the page's view, building it on the first call. The scroll view receives the released
// content, and the strip owns the scroll view; the map only points to it.
PageScrollView* HUDPager::ensureScrollView(HUDPage page) {
    if (PageScrollView* view = scrollView(page)) return view;
    std::unique_ptr<QWidget> built = content_ ? content_(page) : nullptr;
    if (!built) built = std::make_unique<PlainPageView>(page, 0);
    auto* const view = new PageScrollView(appearance_, built.release(), strip_);
    view->installEventFilter(this);
    pageViews_.emplace(page, view);
    return view;
}

void HUDPager::followVerticalDrag(double deltaY) {
    if (!dragScroll_) {
        const std::vector<HUDPage>& pages = controller_.inputs().pages;
        if (pages.empty()) return;
        const int index =
            std::clamp(PagerMath::roundedIndex(controller_.position()), 0, static_cast<int>(pages.size()) - 1);
        PageScrollView* const page = scrollView(pages[static_cast<std::size_t>(index)]);
        if (page == nullptr || !page->scrolls()) return;
        // The origin makes the page start from where it is, without a jump. With an offset of 30
        // and a first movement of 8 it is 38, which gives 30 again; at -12 the page goes to 50.
        dragScroll_ = DragScroll{page, page->offset() + deltaY};
    }
    dragScroll_->page->scrollTo(static_cast<int>(std::lround(dragScroll_->origin - deltaY)));
}

int HUDPager::naturalHeight(QWidget* view) const {
    // Wrapped text and the like are as high as their width makes them, so such content is asked at
    // the page's width.
    const int height = view->hasHeightForWidth() ? view->heightForWidth(pageWidth()) : view->sizeHint().height();
    return std::max(height, 0);
}

// Brings the views in line with the controller's page list: hides those not wanted, builds and
// places the rest, and reports their heights. Only rendered pages are measured.
void HUDPager::syncPages() {
    const std::vector<HUDPage>& pages = controller_.inputs().pages;
    const int width = pageWidth();
    std::map<HUDPage, double> measured;
    const double room = controller_.inputs().maximumHeight;
    int stripHeight = 1;
    for (auto& [page, view] : pageViews_) {
        if (std::find(pages.begin(), pages.end(), page) == pages.end()) view->hide();
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!controller_.shouldRender(index)) {
            if (PageScrollView* view = scrollView(pages[i])) view->hide();
            continue;
        }
        PageScrollView* view = ensureScrollView(pages[i]);
        const int height = naturalHeight(view->content());
        // A page taller than the room shows the room's height of itself and scrolls.
        const int shown = room < height ? static_cast<int>(std::floor(room)) : height;
        view->move(index * width, 0);
        view->fit(width, height, shown);
        view->show();
        // The full height is reported, not the shown one: with room for 300.7, a page of 420 shows
        // 300 and reports 420.
        measured[pages[i]] = height;
        stripHeight = std::max(stripHeight, shown);
    }
    strip_->resize(static_cast<int>(pages.size()) * width, stripHeight);
    controller_.pageHeightsMeasured(measured);
}

void HUDPager::placeStrip() {
    // The strip moves against the position: at 1.25 with pages 400 wide it sits at -500.
    strip_->move(static_cast<int>(std::lround(-controller_.renderedPosition() * pageWidth())), 0);
}

void HUDPager::followHeight() {
    // A fixed size makes the surrounding layout follow the animated height, and the clamp keeps a
    // height below zero out of it.
    setFixedSize(pageWidth(), static_cast<int>(std::lround(std::max(0.0, controller_.renderedHeight()))));
}

}  // namespace nimbrel
