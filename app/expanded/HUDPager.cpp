#include "app/expanded/HUDPager.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>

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
      controller_(appearance, frames, continuousClock, std::move(inputs)),
      content_(std::move(content)),
      strip_(new QWidget(this)) {
    strip_->installEventFilter(this);
    controller_.setViewHooks({
        .stripMoved = [this] { placeStrip(); },
        .heightMoved = [this] { followHeight(); },
        .pagesChanged =
            [this] {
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
    syncPages();
    placeStrip();
    followHeight();
}

QSize HUDPager::sizeHint() const {
    return {pageWidth(), static_cast<int>(std::lround(controller_.renderedHeight()))};
}

void HUDPager::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    std::map<HUDPage, double> measured;
    const std::vector<HUDPage>& pages = controller_.inputs().pages;
    if (!pages.empty()) {
        const HUDPage selection = pages[static_cast<std::size_t>(controller_.selectionIndex())];
        measured[selection] = naturalHeight(ensurePageView(selection));
    }
    controller_.appear(measured);
    syncPages();
    placeStrip();
    followHeight();
}

void HUDPager::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    pressPosition_.reset();
    controller_.disappear();
}

void HUDPager::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressPosition_ = event->position();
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
}

void HUDPager::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressPosition_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pointer_.add(seconds(*event), event->position().x());
    pressPosition_.reset();
    controller_.dragEnded(pointer_.predictedTravel());
}

bool HUDPager::eventFilter(QObject* watched, QEvent* event) {
    // A page asked for a new size: measure it again.
    if (watched == strip_ && event->type() == QEvent::LayoutRequest) syncPages();
    return QWidget::eventFilter(watched, event);
}

int HUDPager::pageWidth() const {
    return static_cast<int>(std::lround(std::max(0.0, controller_.inputs().pageWidth)));
}

QWidget* HUDPager::ensurePageView(HUDPage page) {
    if (QWidget* view = pageView(page)) return view;
    std::unique_ptr<QWidget> built = content_ ? content_(page) : nullptr;
    if (!built) built = std::make_unique<PlainPageView>(page, 0);
    QWidget* view = built.release();
    view->setParent(strip_);
    pageViews_.emplace(page, view);
    return view;
}

int HUDPager::naturalHeight(QWidget* view) const {
    const int height = view->hasHeightForWidth() ? view->heightForWidth(pageWidth()) : view->sizeHint().height();
    return std::max(height, 0);
}

void HUDPager::syncPages() {
    const std::vector<HUDPage>& pages = controller_.inputs().pages;
    const int width = pageWidth();
    std::map<HUDPage, double> measured;
    int stripHeight = 1;
    for (auto& [page, view] : pageViews_) {
        if (std::find(pages.begin(), pages.end(), page) == pages.end()) view->hide();
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!controller_.shouldRender(index)) {
            if (QWidget* view = pageView(pages[i])) view->hide();
            continue;
        }
        QWidget* view = ensurePageView(pages[i]);
        const int height = naturalHeight(view);
        view->setGeometry(index * width, 0, width, height);
        view->show();
        measured[pages[i]] = height;
        stripHeight = std::max(stripHeight, height);
    }
    strip_->resize(static_cast<int>(pages.size()) * width, stripHeight);
    controller_.pageHeightsMeasured(measured);
}

void HUDPager::placeStrip() {
    strip_->move(static_cast<int>(std::lround(-controller_.renderedPosition() * pageWidth())), 0);
}

void HUDPager::followHeight() {
    setFixedSize(pageWidth(), static_cast<int>(std::lround(std::max(0.0, controller_.renderedHeight()))));
}

}  // namespace nimbrel
