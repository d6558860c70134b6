/*
 * Hosts the pager, the page dots and the focus ring, and ties them to the store and the navigation
 * model. A page choice goes to the navigation model, whose observer hands the pager new inputs and
 * marks the dot. Size runs the other way: the island takes the pager's size, and the height the
 * pager reports goes to the layout binding. Keys come in ahead of the focused control through
 * keyAhead() or after it through keyPressEvent(), and page changes from both go through perform().
 */
#include "app/expanded/ExpandedHUDView.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

#include "app/design/AppearanceModel.h"
#include "app/design/FocusRingView.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/MotionTokens.h"
#include "app/design/TabStop.h"
#include "app/expanded/ExpandedHUDLayout.h"
#include "app/expanded/ExpandedHUDPresentation.h"
#include "app/expanded/ExpandedPageFactory.h"
#include "app/expanded/FocusedControlKeyFilter.h"
#include "app/expanded/HUDPager.h"
#include "app/expanded/IslandEscapeRoute.h"
#include "app/expanded/NowPagePresentation.h"
#include "app/expanded/PageDotsView.h"
#include "app/shell/HUDStore.h"

namespace nimbrel {
namespace {

// Ctrl matters to the two page keys alone: plain Page Up is `other` and stays with the focused
// control. The remaining keys map the same with any modifier.
IslandKey islandKey(const QKeyEvent& event) {
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    switch (event.key()) {
    case Qt::Key_Escape:
        return IslandKey::escape;
    case Qt::Key_Left:
        return IslandKey::leftArrow;
    case Qt::Key_Right:
        return IslandKey::rightArrow;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return IslandKey::enter;
    case Qt::Key_PageUp:
        return control ? IslandKey::controlPageUp : IslandKey::other;
    case Qt::Key_PageDown:
        return control ? IslandKey::controlPageDown : IslandKey::other;
    default:
        return IslandKey::other;
    }
}

std::optional<Uuid> idOf(const std::optional<HUDEvent>& event) {
    return event ? std::optional<Uuid>(event->id()) : std::nullopt;
}

}  // namespace

ExpandedHUDView::ExpandedHUDView(const ExpandedHUDEnvironment& environment, ExpandedLayoutBinding layout,
                                 QWidget* parent)
    : QWidget(parent), environment_(environment), layout_(std::move(layout)) {
    // The island must be able to hold the focus itself, as showEvent() gives it the focus in
    // keyboard mode.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The handlers in these inputs use pageDots_, which is made after the pager, so they must not
    // run while the pager is being constructed.
    pager_ = new HUDPager(environment_.appearance, environment_.frames, environment_.continuousClock, pagerInputs(),
                          ExpandedPageFactory::pages(environment_, layout_.frames), this);
    // Resizes of the pager reach eventFilter(), which fits the island to them.
    pager_->installEventFilter(this);
    pageDots_ = new PageDotsView(environment_.appearance, environment_.frames, environment_.navigation, this);
    pageDots_->setHoverHandler([this](bool hovered) { dotsHovered(hovered); });
    focusRing_ = new FocusRingView(environment_.appearance, *this);
    new FocusedControlKeyFilter(*this, [this](QWidget& focused, QKeyEvent& key) { return keyAhead(focused, key); });
    // Recorded at the start, so an event that was already active when the view was built does not
    // count as a new one.
    activeEventID_ = idOf(environment_.store.activeEvent().value());

    pageObservation_ = environment_.navigation.selectedPage().addObserver([this](HUDPage page) { pageSelected(page); });
    eventObservation_ = environment_.store.activeEvent().addObserver(
        [this](const std::optional<HUDEvent>& event) { activeEventChanged(idOf(event)); });
    keyboardObservation_ = environment_.store.keyboardMode().addObserver([this](bool) { refreshDots(); });
    modeObservation_ = environment_.store.mode().addObserver([this](const HUDMode&) { refreshDots(); });
    framesObservation_ = layout_.frames.addObserver([this](const HUDFrames&) { refreshPager(); });
    scaleObservation_ = environment_.appearance.sizeScale().addObserver([this](double) { sizeScaleChanged(); });
    // Takes the pager's present size; later sizes come through the event filter.
    followPager();
}

ExpandedHUDView::~ExpandedHUDView() = default;

QSize ExpandedHUDView::sizeHint() const {
    return pager_->sizeHint();
}

HUDPagerInputs ExpandedHUDView::pagerInputs() {
    const HUDFrames& frames = layout_.frames.value();
    const double scale = environment_.appearance.sizeScale().value();
    HUDPagerInputs inputs;
    inputs.selection = environment_.navigation.selectedPage().value();
    inputs.pageWidth = ExpandedHUDLayout::pageWidth(frames);
    // Captures copies of the frames and the scale, so its answers belong to this set of inputs.
    // The observers of both call for new inputs when either changes; the two point tests below
    // read the current values instead.
    inputs.minimumHeight = [frames, scale](HUDPage page) {
        return ExpandedHUDLayout::minimumHeight(page, frames, scale);
    };
    inputs.maximumHeight = ExpandedHUDLayout::maximumHeight(frames);
    inputs.isPointInsideIsland = [this](Point point) { return layout_.renderedExpandedGlobal().contains(point); };
    inputs.isPointOverHorizontalScroller = [this](Point point) {
        return environment_.navigation.pointIsOverHorizontalScroller(
            ExpandedHUDLayout::panelLocalPoint(point, layout_.frames.value()));
    };
    // The choice goes to the model and comes back through pageSelected(), so a page chosen by
    // pointer, key or dot takes the same path.
    inputs.onSelect = [this](HUDPage page) { environment_.navigation.selectPage(page); };
    inputs.onPositionChange = [this](double position) {
        pageDots_->setDottedPage(ExpandedHUDPresentation::dottedPage(position));
    };
    inputs.onInteractionBegan = [this] {
        environment_.store.expansionAnimationSettled(environment_.store.expansionGeneration().value());
    };
    // The height alone is passed on; the binding takes no animation.
    inputs.onHeightChange = [this](double height, const MotionAnimation&) { layout_.publishHeight(height); };
    return inputs;
}

void ExpandedHUDView::refreshPager() {
    pager_->setInputs(pagerInputs());
}

void ExpandedHUDView::sizeScaleChanged() {
    // The field being edited goes with its page: the entry ends first, as when its page is left.
    if (environment_.store.textEntryIsActive().value()) environment_.store.escapePressed();
    // The new minimum heights go in before the pages are built again.
    refreshPager();
    // Every page is built again at the new size, so no part of one keeps the old spacing or sizes.
    pager_->rebuildPages();
}

void ExpandedHUDView::pageSelected(HUDPage page) {
    refreshPager();
    // Going from Today to another page in the middle of an entry ends it; a change to Today leaves
    // it running.
    if (ExpandedHUDPresentation::cancelsTextEntry(page, environment_.store.textEntryIsActive().value())) {
        // During a text entry Escape is the store's cancel: it ends the entry, then runs the field's
        // cancel handler.
        environment_.store.escapePressed();
    }
    pageDots_->setSelectedPage(page);
    // A focus in the page that goes moves to the new page's dot.
    const QWidget* const shown = pager_->pageView(page);
    if (const QWidget* const focused = QApplication::focusWidget();
        pager_->isAncestorOf(focused) && (shown == nullptr || !shown->isAncestorOf(focused))) {
        // A page without a view cannot hold the focus, so the dot takes it then too.
        pageDots_->button(page)->setFocus(Qt::OtherFocusReason);
    }
    refreshDots();
}

// The same event reported again with other content has the same id and changes nothing. An event
// that ends is recorded but keeps the selected live activity. In the sequence A, none, A, the
// second A therefore counts as new and clears the selection.
void ExpandedHUDView::activeEventChanged(const std::optional<Uuid>& id) {
    if (id == activeEventID_) return;
    activeEventID_ = id;
    if (id) environment_.navigation.clearSelectedLiveActivity();
}

void ExpandedHUDView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored;
    // focus and dots then stay as they are.
    if (event->spontaneous()) return;
    // Keyboard mode may have begun before the island was shown, and its observer only refreshes
    // the dots, so the focus is taken here.
    if (environment_.store.keyboardMode().value()) setFocus(Qt::OtherFocusReason);
    pageDots_->setDottedPage(environment_.navigation.selectedPage().value());
    refreshDots();
}

void ExpandedHUDView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    pointerInside_ = true;
    refreshDots();
}

void ExpandedHUDView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    pointerInside_ = false;
    refreshDots();
}

void ExpandedHUDView::dotsHovered(bool hovered) {
    // Gathered anew at each hover change, since media may have started or stopped since the last
    // one.
    const bool nowShowsMedia =
        NowPageGathering::gather(environment_.store, environment_.wallClock, environment_.liveActivityHubs())
            .strip.media.has_value();
    if (!ExpandedHUDPresentation::tracksPageDotsHover(environment_.navigation.selectedPage().value(), nowShowsMedia))
        return;
    pageDotsHovered_ = hovered;
    refreshDots();
}

// Every input of the opacity has to lead here when it changes: the pointer's enter and leave, the
// hover over the dots, the keyboard mode and the store's mode. A new condition needs its own call.
void ExpandedHUDView::refreshDots() {
    const bool shows = ExpandedHUDPresentation::showsPageNavigation(
        pointerInside_, environment_.store.keyboardMode().value(), environment_.store.mode().value());
    pageDots_->setOpacity(ExpandedHUDPresentation::pageDotsOpacity(pageDotsHovered_, shows), motionAnimation());
}

MotionAnimation ExpandedHUDView::motionAnimation() const {
    return MotionTokens::forBehavior(MotionTokens::peek, environment_.appearance.motionBehavior());
}

// Receives a key when the island has the focus or when Qt passes it up from a child that did not
// accept it. If perform() returns false, the base class gets the key and normally leaves it
// unaccepted, so it can travel on to the parent.
void ExpandedHUDView::keyPressEvent(QKeyEvent* event) {
    if (perform(ExpandedHUDPresentation::keyCommand(islandKey(*event), environment_.store.textEntryIsActive().value())))
        return;
    QWidget::keyPressEvent(event);
}

// Returning true takes the key from the focused control. Qt sends a ShortcutOverride before the
// press, and this runs for both: the override only claims the key and the press acts, as otherwise
// one arrow key would turn two pages.
bool ExpandedHUDView::keyAhead(QWidget& focused, QKeyEvent& key) {
    auto* const button = qobject_cast<QAbstractButton*>(&focused);
    const IslandKeyCommand command = ExpandedHUDPresentation::keyCommandAhead(
        islandKey(key), button != nullptr, environment_.store.textEntryIsActive().value());
    if (command == IslandKeyCommand::ignored) return false;
    // The press that follows the override comes here too.
    if (key.type() == QEvent::ShortcutOverride) return true;
    // This command is given for a focused button alone, so button is not null here.
    if (command == IslandKeyCommand::activate) {
        // Held down, Enter activates once.
        if (!key.isAutoRepeat()) button->click();
        // A repeated Enter is taken as well, so the button does not see it.
        return true;
    }
    // What remains are the two page commands.
    return perform(command);
}

bool ExpandedHUDView::perform(IslandKeyCommand command) {
    switch (command) {
    case IslandKeyCommand::escape:
        return IslandEscapeRoute::deliver(environment_.store, this);
    case IslandKeyCommand::previousPage:
        // The key counts as handled whatever move() does, so it is not passed on at the end of the
        // pages.
        environment_.navigation.move(-1);
        return true;
    case IslandKeyCommand::nextPage:
        environment_.navigation.move(1);
        return true;
    // Activation needs the focused button, which only keyAhead() has; keyCommand() does not return
    // this command.
    case IslandKeyCommand::activate:
    case IslandKeyCommand::ignored:
        break;
    }
    return false;
}

// Qt passes Tab from a focused child up through its parents to this override. It replaces the
// default walk so that Tab circles within the island and skips the controls of pages that are not
// shown. False means there was nowhere to go.
bool ExpandedHUDView::focusNextPrevChild(bool next) {
    // The stops in their Tab order: the shown page's controls, then those outside the pager (the page
    // dot), each in the order of the focus chain.
    QWidget* const page = pager_->pageView(environment_.navigation.selectedPage().value());
    std::vector<QWidget*> stops;
    std::vector<QWidget*> outside;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to this
    // widget and also meets widgets outside the island, which the next line drops.
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (!isAncestorOf(widget) || !isTabStop(*widget)) continue;
        // A control inside the pager but not in the shown page goes into neither list.
        if (!pager_->isAncestorOf(widget)) {
            outside.push_back(widget);
        } else if (page != nullptr && page->isAncestorOf(widget)) {
            stops.push_back(widget);
        }
    }
    stops.insert(stops.end(), outside.begin(), outside.end());
    if (stops.empty()) return false;
    // focusWidget() is the descendant that last received the focus, or null if there was none; the
    // island then stands in for it.
    QWidget* const from = focusWidget() != nullptr ? focusWidget() : this;
    QWidget* target = nullptr;
    if (const auto at = std::ranges::find(stops, from); at != stops.end()) {
        const auto count = static_cast<std::ptrdiff_t>(stops.size());
        // Adding count - 1 steps back without going negative: with 3 stops, back from 0 gives 2 %
        // 3 = 2, and forward from 2 gives 3 % 3 = 0.
        target = stops[static_cast<std::size_t>((at - stops.begin() + (next ? 1 : count - 1)) % count)];
    } else if (from == this) {
        target = next ? stops.front() : stops.back();
    } else {
        // A control that goes (hidden, or in a page left): the stop that follows it in the focus chain.
        for (QWidget* widget = from; target == nullptr;) {
            widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
            // A full circle without meeting a stop ends the walk, which would otherwise not
            // finish.
            if (widget == from) return false;
            if (std::ranges::find(stops, widget) != stops.end()) target = widget;
        }
    }
    // The reason tells the control that Tab brought the focus; a line edit, for example, then
    // selects its text.
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ExpandedHUDView::eventFilter(QObject* watched, QEvent* event) {
    // The pager already has its new size when this event arrives, so followPager() can read it.
    // The event is not consumed, and the pager still handles its own resize.
    if (watched == pager_ && event->type() == QEvent::Resize) followPager();
    return QWidget::eventFilter(watched, event);
}

// Fixes the island to the pager's size and centres the dots at its bottom edge. For a pager of 400
// by 200 and dots of 120 by 28, they go to x 140 and y 172.
void ExpandedHUDView::followPager() {
    setFixedSize(pager_->size());
    const QSize dots = pageDots_->sizeHint();
    pageDots_->setGeometry((pager_->width() - dots.width()) / 2, pager_->height() - dots.height(), dots.width(),
                           dots.height());
    pageDots_->raise();
    // Raised last, so the ring is drawn over the dots when one of them has the focus.
    focusRing_->raise();
}

}  // namespace nimbrel
