/*
 * Draws the island, animates it between modes and hosts the ribbon, the peek card and the expanded
 * view. Changes in the store, the layout and the hubs end in `refresh()`, which reads all inputs
 * again, computes a target shape and aims the animated values at it. As those move, their handlers
 * repaint, fade the content and queue a new outline for the panel. An application-wide event
 * filter turns presses and releases into taps and swipes for the store, whose mode change comes
 * back through an observer. The expanded view exists only while it is open or fading out.
 */
#include "app/overlay/HUDSurfaceView.h"

#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QWindow>

#include "app/design/AppearanceModel.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/IslandBackground.h"
#include "app/design/IslandShape.h"
#include "app/design/MotionTokens.h"
#include "app/design/QtColor.h"
#include "app/expanded/ExpandedHUDView.h"
#include "app/expanded/HUDPager.h"
#include "app/expanded/WindowReader.h"
#include "app/overlay/CompactRibbonView.h"
#include "app/overlay/HUDPreferencesSnapshot.h"
#include "app/overlay/IslandContentEffect.h"
#include "app/overlay/IslandDropAdapter.h"
#include "app/overlay/IslandDropHandler.h"
#include "app/overlay/OverlayLayoutModel.h"
#include "app/overlay/PeekCardView.h"
#include "app/overlay/PeekLipPolicy.h"
#include "app/shell/HUDStore.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerHub.h"

namespace nimbrel {
namespace {

using Kind = HUDMode::Kind;

// The arrival pulse swells quickly and settles slowly.
const MotionAnimation& pulseArrive() {
    // A function-local static is built on first use, so it does not depend on the order in which
    // other files' globals are initialised. `refresh()` binds a reference to it.
    static const MotionAnimation animation = MotionAnimation::spring(0.15, 0.62);
    return animation;
}
const MotionAnimation& pulseSettle() {
    static const MotionAnimation animation = MotionAnimation::spring(0.34, 0.86);
    return animation;
}

IslandGestureController::MediaInputs mediaInputs(const MediaHub* hub) {
    // Without a hub the inputs stay at their defaults. With one, the lambda keeps the raw pointer,
    // so the hub must outlive the gesture controller.
    if (hub == nullptr) return {};
    return {.contentIsPresent = [hub] { return hub->content().value().has_value(); }};
}

QRectF toQt(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

// The order matters: views, effects and change handlers come first, then the observers, then one
// `refresh()`. That first refresh finds no earlier shape and puts the island in place without
// animation.
HUDSurfaceView::HUDSurfaceView(const HUDSurfaceEnvironment& environment, OverlayLayoutModel& layout, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      layout_(layout),
      gestures_(environment.views.store, layout, *environment.views.preferences, *environment.views.dispatcher,
                mediaInputs(environment.views.mediaHub), environment.views.continuousClock, environment.mainExecutor),
      expansion_(environment.views.continuousClock, environment.mainExecutor,
                 [store = environment.views.store.weakReference()](std::uint64_t generation) {
                     // The weak reference lets an expansion that settles after the store is gone
                     // end without a call.
                     if (const auto owner = store.get()) owner->expansionAnimationSettled(generation);
                 }),
      pulse_(environment.views.continuousClock, environment.mainExecutor),
      ribbon_(new CompactRibbonView(environment.views, this)),
      peek_(new PeekCardView(environment.views, this)),
      centreX_(environment.views.frameClock),
      width_(environment.views.frameClock),
      height_(environment.views.frameClock),
      radius_(environment.views.frameClock),
      topRadius_(environment.views.frameClock),
      opacity_(environment.views.frameClock),
      scale_(environment.views.frameClock, HUDSurfacePresentation::invisibleScale),
      ring_(environment.views.frameClock),
      ribbonFade_(environment.views.frameClock),
      peekFade_(environment.views.frameClock),
      expandedFade_(environment.views.frameClock) {
    // Only the island itself is painted, so the rest of the widget must let what lies behind the
    // panel show through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    ribbon_->hide();
    peek_->hide();
    ribbonEffect_ = new IslandContentEffect(ribbon_);
    // The widget takes ownership of its effect; `ribbonEffect_` only points to it.
    ribbon_->setGraphicsEffect(ribbonEffect_);
    // The peek card fades its own row in as it reveals an event (an effect of its own on the row), and
    // Qt widgets do not nest effects: the card takes no content effect but draws at the opacity it is
    // given, so it fades like the ribbon and the open island, without their scale and pointer pulse.
    if (environment_.fileShelf != nullptr) {
        drops_ = std::make_unique<IslandDropHandler>(environment_.views.store, environment_.views.navigation,
                                                     *environment_.fileShelf, [this](bool targeted) {
                                                         // The flag is set before the refresh because the
                                                         // refresh reads it to light the ring. The expanded
                                                         // view observes the same flag.
                                                         shelfDropTargeted_.set(targeted);
                                                         refresh();
                                                     });
        new IslandDropAdapter(*this, *drops_);
    }
    // These values change the island's outline or its ring, so each step needs a repaint and a new
    // mask.
    for (AnimatedValue* value : {&centreX_, &width_, &radius_, &topRadius_, &ring_}) {
        value->setChangeHandler([this](double) {
            update();
            scheduleMask();
        });
    }
    // Opacity and scale also feed the content's effects, so the content is brought up to date
    // along with the outline.
    for (AnimatedValue* value : {&opacity_, &scale_}) {
        value->setChangeHandler([this](double) {
            applyContentMotion();
            update();
            scheduleMask();
        });
    }
    // The fades concern the child widgets alone; neither the island's painting nor its outline
    // depends on them.
    for (AnimatedValue* value : {&ribbonFade_, &peekFade_, &expandedFade_}) {
        value->setChangeHandler([this](double) { applyContentMotion(); });
    }
    height_.setChangeHandler([this](double height) {
        // The same value also runs back down on a collapse; only the heights of an open island are
        // reported to the expansion.
        if (environment_.views.store.mode().value().isOpen()) expansion_.noteAnimatedHeight(height);
        update();
        scheduleMask();
    });

    HUDStore& store = environment_.views.store;
    // The changed value is ignored, since `refresh()` reads all its inputs again. That lets one
    // generic lambda serve observables of different types.
    const auto refreshOnChange = [this](const auto&) { refresh(); };
    observations_.push_back(store.mode().addObserver([this](const HUDMode&) { modeChanged(); }));
    observations_.push_back(store.pointerHovering().addObserver([this](bool hovering) { hoveringChanged(hovering); }));
    observations_.push_back(store.activeEvent().addObserver(refreshOnChange));
    observations_.push_back(store.idleContent().addObserver(refreshOnChange));
    observations_.push_back(store.expandOnHover().addObserver(refreshOnChange));
    observations_.push_back(store.expansionGeneration().addObserver([this](std::uint64_t generation) {
        // The motion level is read as the expansion begins, so it is the level in force for that
        // generation.
        expansion_.expansionBegan(generation, environment_.views.appearance.motionBehavior());
    }));
    observations_.push_back(layout_.frames().addObserver(refreshOnChange));
    observations_.push_back(layout_.expandedContentHeight().addObserver(refreshOnChange));
    observations_.push_back(pulse_.isOn().addObserver(refreshOnChange));
    // The ring's colour and the rim's stroke.
    observations_.push_back(environment_.views.appearance.accentColor().addObserver([this](const auto&) { update(); }));
    observations_.push_back(environment_.views.appearance.contrastWanted().addObserver([this](bool) { update(); }));
    observations_.push_back(gestures_.mediaSkipNudge().addObserver([this](double direction) {
        ribbon_->setSkipNudge(direction);
        peek_->setSkipNudge(direction);
    }));
    if (const TimerHub* timers = environment_.views.timerHub) {
        observations_.push_back(timers->snapshot().addObserver(refreshOnChange));
    }
    if (const MediaHub* media = environment_.views.mediaHub) {
        observations_.push_back(media->content().addObserver(refreshOnChange));
        observations_.push_back(media->isSuppressedBySourceApp().addObserver(refreshOnChange));
    }
    // Presses on child widgets go to those widgets, not to this one; a filter on the application
    // sees them all the same.
    qApp->installEventFilter(this);
    refresh();
}

HUDSurfaceView::~HUDSurfaceView() {
    // The filter goes first, so no further event reaches a view that is being taken down.
    qApp->removeEventFilter(this);
    // Turning the pulse off can call `refresh()` through its observer, so it is done here, while
    // the members still exist.
    pulse_.cancel();
}

// Nothing is cached: each call reads the sources as they stand, so an observer may call it without
// regard to which of several changes came first.
HUDSurfaceInputs HUDSurfaceView::inputs() const {
    const HUDStore& store = environment_.views.store;
    const std::optional<HUDEvent>& event = store.activeEvent().value();
    bool hasLipText = false;
    if (event) {
        const std::optional<QString> lip =
            PeekLipPolicy::lipText(event->content(), HUDPreferencesSnapshot::of(environment_.views.preferences));
        // Lip text that is present but empty counts as none, so no empty lip opens.
        hasLipText = lip && !lip->isEmpty();
    }
    return {
        .mode = store.mode().value().kind(),
        .frames = layout_.frames().value(),
        .activeKind = event ? std::optional(event->kind()) : std::nullopt,
        .activeEventHasLipText = hasLipText,
        .expandedContentHeight = layout_.expandedContentHeight().value(),
        .expandOnHover = store.expandOnHover().value(),
        .pointerHovering = store.pointerHovering().value(),
        .compactHasSignal = HUDSurfacePresentation::compactHasSignal(compactSignalInputs(environment_)),
        .hoverPulse = pulse_.isOn().value(),
        .motion = environment_.views.appearance.motionBehavior(),
    };
}

// Uses the animated values of this moment, not their targets, and leaves out the scale, which
// painting and mask apply themselves. The top stays at 0.
QRectF HUDSurfaceView::drawnIsland() const {
    return {centreX_.value() - width_.value() / 2, 0, width_.value(), height_.value()};
}

bool HUDSurfaceView::hoverPulse() const {
    return pulse_.isOn().value();
}

bool HUDSurfaceView::fullMotion() const {
    return environment_.views.appearance.motionBehavior() == ResolvedMotionBehavior::full;
}

MotionAnimation HUDSurfaceView::modeAnimation(Kind mode) const {
    // Below full motion the geometry jumps. Content fades are chosen separately in `refresh()` and
    // may still run.
    if (!fullMotion()) return MotionAnimation::none();
    switch (mode) {
    case Kind::hidden:
    case Kind::compact:
        return MotionTokens::collapse;
    case Kind::peek:
        return MotionTokens::peek;
    case Kind::expanded:
    case Kind::pinned:
        return MotionTokens::expand;
    }
    return MotionAnimation::none();
}

// Brings the whole surface in line with the current inputs. It can be entered again while it runs,
// because placing the expanded view may change the content height that is observed.
void HUDSurfaceView::refresh() {
    const HUDSurfaceInputs now = inputs();
    const HUDSurfaceShape shape = HUDSurfacePresentation::shape(now);
    // The first layout and every layout while nothing is drawn jump into place.
    const bool jump = !lastShape_ || opacity_.value() == 0;
    const MotionAnimation geometry = jump ? MotionAnimation::none() : modeAnimation(now.mode);
    centreX_.animateTo(shape.surface.midX(), geometry);
    width_.animateTo(shape.surface.width, geometry);
    height_.animateTo(shape.islandHeight, geometry);
    radius_.animateTo(shape.cornerRadius, geometry);
    topRadius_.animateTo(shape.topCornerRadius, geometry);

    const bool full = fullMotion();
    const bool visible = HUDSurfacePresentation::isIslandVisible(now);
    opacity_.animateTo(visible ? 1 : 0, full ? MotionTokens::materialize : MotionAnimation::none());
    const double scale = HUDSurfacePresentation::islandScale(now);
    // From 0.96 to 1 the scale uses the fade's motion, from 1 to 1.07 the quick swell, and from
    // 1.05 back to 1 the slow settling. The current value is what tells the first case from the
    // last.
    const MotionAnimation& scaleMotion = scale > 1 ? pulseArrive()
                                                   : (scale_.value() > 1 ? pulseSettle() : MotionTokens::materialize);
    scale_.animateTo(scale, full ? scaleMotion : MotionAnimation::none());
    // The figures are the ring's alpha. A drop target comes before the pulse and lights the ring
    // at any motion level; the pulse does so only at full motion.
    const double ring = shelfDropTargeted_.value() ? 0.88 : (now.hoverPulse && full ? 0.9 : 0);
    ring_.animateTo(ring, full ? MotionTokens::materialize : MotionAnimation::none());

    // While hidden, the surface lets mouse events pass to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, now.mode == Kind::hidden);
    // This must be set before the content is placed or faded, as both steps compare against it.
    content_ = HUDSurfacePresentation::content(now.mode);
    // Content fades in and out by the motion level; an island that jumps into place brings its content
    // at once.
    const MotionAnimation fade = jump ? MotionAnimation::none()
                                      : MotionTokens::forBehavior(MotionTokens::materialize, now.motion);
    // Opening the expanded view measures its content, whose height refreshes the surface again with the
    // inputs as they are now: that refresh has done the rest, and this one's shape is stale.
    const std::uint64_t generation = ++refreshGeneration_;
    placeContent(shape);
    // If this call took generation 7 and a nested one took 8, the counter now reads 8 and this
    // call stops before it can overwrite the newer targets.
    if (generation != refreshGeneration_) return;
    // At most one of the three fades aims at 1, so the old content fades out while the new one
    // fades in.
    ribbonFade_.animateTo(content_ == IslandContent::ribbon ? 1 : 0, fade);
    peekFade_.animateTo(content_ == IslandContent::peekCard ? 1 : 0, fade);
    expandedFade_.animateTo(content_ == IslandContent::expandedView ? 1 : 0, fade);
    // Called directly because visibility and mouse input depend on `content_`, which can change
    // without an animated value having moved yet.
    applyContentMotion();
    publishPeekGeometry(now);
    if (now.mode == Kind::expanded || now.mode == Kind::pinned) {
        // The target is tied to the store's current generation, so that the end of an expansion
        // can be matched to the one that began it.
        expansion_.setTarget(shape.islandHeight, environment_.views.store.expansionGeneration().value());
    }
    lastShape_ = shape;
    lastMode_ = now.mode;
}

// Puts the content at its final rectangle at once; only the outline around it is animated. The
// expanded view is moved here but not resized.
void HUDSurfaceView::placeContent(const HUDSurfaceShape& shape) {
    const Rect& surface = shape.surface;
    if (content_ == IslandContent::expandedView) {
        openExpandedView();
        expanded_->move(static_cast<int>(std::lround(surface.x)), static_cast<int>(std::lround(surface.y)));
    }
    if (content_ == IslandContent::ribbon) {
        ribbon_->setFrames(layout_.frames().value());
        // `toAlignedRect` rounds outward, so no fraction is cut off: x 10.4 with width 100.2
        // becomes 10 to 111.
        ribbon_->setGeometry(toQt(surface).toAlignedRect());
    }
    if (content_ == IslandContent::peekCard) {
        peek_->setEvent(environment_.views.store.activeEvent().value());
        peek_->setGeometryInputs(layout_.frames().value(), shape.peekLipHeight, surface);
        // The lip is added because `surface` leaves it out; the card would otherwise end above its
        // own lip.
        peek_->setGeometry(
            toQt(Rect{surface.x, surface.y, surface.width, surface.height + shape.peekLipHeight}).toAlignedRect());
    }
}

void HUDSurfaceView::applyContentMotion() {
    applyContentMotion(*ribbon_, ribbonEffect_, ribbonFade_, IslandContent::ribbon);
    // The card gets no effect, so the opacity worked out for it is handed over instead.
    peek_->setContentOpacity(applyContentMotion(*peek_, nullptr, peekFade_, IslandContent::peekCard));
    // The view is absent until first opened, and the call below may itself close it and clear the
    // pointer.
    if (expanded_ != nullptr) {
        applyContentMotion(*expanded_, expandedEffect_, expandedFade_, IslandContent::expandedView);
    }
}

double HUDSurfaceView::applyContentMotion(QWidget& content, IslandContentEffect* effect, const AnimatedValue& fade,
                                          IslandContent kind) {
    const bool current = content_ == kind;
    // The two multiply: content half faded in on an island at half opacity is drawn at 0.25.
    const double opacity = fade.value() * opacity_.value();
    // The island's content is shown while it is drawn or about to be; what is leaving takes no input.
    const bool shown = opacity > 0 || (current && fade.target() > 0 && opacity_.target() > 0);
    // Only the expanded view is given up once it has faded out; the ribbon and the card are merely
    // hidden and used again. Returning here skips the steps meant for living content.
    if (!shown && !current && &content == expanded_) {
        closeExpandedView();
        return 0;
    }
    if (effect != nullptr) {
        effect->setOpacity(opacity);
        // Scaled about the island's top centre, like the outline.
        effect->setScale(scale_.value(), QPointF(centreX_.value(), 0) - QPointF(content.pos()));
    }
    content.setAttribute(Qt::WA_TransparentForMouseEvents, !current);
    content.setVisible(shown);
    return opacity;
}

// Publishes the peek's target size, not the animated one, so the layout has the final values from
// the start. A peek without an active event is treated as no peek.
void HUDSurfaceView::publishPeekGeometry(const HUDSurfaceInputs& inputs) {
    if (inputs.mode != Kind::peek || !inputs.activeKind) {
        // No peek card on screen: nothing of a peek stays published.
        layout_.setPeekLipHeight(0);
        layout_.setPeekWidthOverride(std::nullopt);
        return;
    }
    const HUDSurfacePresentation::PeekGeometry peek = HUDSurfacePresentation::peekGeometry(inputs);
    layout_.setPeekLipHeight(peek.lipHeight);
    layout_.setPeekWidthOverride(peek.widthOverride);
}

void HUDSurfaceView::openExpandedView() {
    // Repeated refreshes stop here, and an island opened again during its fade-out keeps the view
    // it still has.
    if (expanded_ != nullptr) return;
    const IslandViewEnvironment& views = environment_.views;
    // The dispatcher is dereferenced, so it must be present. Safe mode is copied as a plain value
    // and is false when absent, while the drop flag stays observable.
    const ExpandedHUDEnvironment expanded{
        .store = views.store,
        .appearance = views.appearance,
        .dispatcher = *views.dispatcher,
        .navigation = views.navigation,
        .frames = views.frameClock,
        .continuousClock = views.continuousClock,
        .wallClock = views.wallClock,
        .mainExecutor = environment_.mainExecutor,
        .preferences = views.preferences,
        .mediaHub = views.mediaHub,
        .calendarHub = environment_.calendarHub,
        .timerHub = views.timerHub,
        .toDoHub = environment_.toDoHub,
        .systemControls = environment_.systemControls,
        .systemStatusHub = environment_.systemStatusHub,
        .safeMode = environment_.safeMode && environment_.safeMode->value(),
        .fileShelfHub = environment_.fileShelfHub,
        .clipboardHistoryHub = environment_.clipboardHistoryHub,
        .shelfDropTargeted = ObservableReader(shelfDropTargeted_),
    };
    // The callbacks below capture the layout rather than this surface, so the layout must outlive
    // the expanded view.
    OverlayLayoutModel* const layout = &layout_;
    expanded_ = new ExpandedHUDView(expanded,
                                    {.frames = layout_.frames(),
                                     .renderedExpandedGlobal = [layout] { return layout->renderedExpandedGlobal(); },
                                     .publishHeight =
                                         [layout](double height) {
                                             // The constructor observes this height, so setting it
                                             // leads back into `refresh()`. This is the reentry
                                             // that the refresh generation guards against.
                                             layout->setExpandedContentHeight(height);
                                             layout->setRenderedExpandedHeight(height);
                                         }},
                                    this);
    expandedEffect_ = new IslandContentEffect(expanded_);
    expanded_->setGraphicsEffect(expandedEffect_);
    expanded_->show();
}

void HUDSurfaceView::closeExpandedView() {
    if (expanded_ == nullptr) return;
    expanded_->hide();
    // Closing can be reached from an animation step or from a call that still holds a reference to
    // the view, so deletion waits for the event loop.
    expanded_->deleteLater();
    // Both pointers are cleared at once, so reopening builds a new view instead of using the dying
    // one; the effect goes with the view that owns it.
    expanded_ = nullptr;
    expandedEffect_ = nullptr;
}

void HUDSurfaceView::modeChanged() {
    // The pulse belongs to the compact island. Ending it before the refresh keeps its ring and
    // scale out of the new mode's targets.
    if (environment_.views.store.mode().value().kind() != Kind::compact &&
        (pulse_.isPending() || pulse_.isOn().value())) {
        pulse_.cancel();
    }
    refresh();
}

void HUDSurfaceView::hoveringChanged(bool hovering) {
    // The pulse starts before the refresh so that the refresh already sees it. When the pointer
    // leaves, the pulse is not cut short but runs out its hold time.
    if (hovering && HUDSurfacePresentation::hoverAcknowledges(inputs())) acknowledgePointerArrival();
    refresh();
}

void HUDSurfaceView::acknowledgePointerArrival() {
    pulse_.arrive();
}

void HUDSurfaceView::compactTapped() {
    HUDStore& store = environment_.views.store;
    // Both conditions are needed: a tap the store does not act on, or one that leads to another
    // mode, must not begin an expansion.
    if (store.apply(HUDInput::clickActivated()) && store.mode().value().kind() == Kind::expanded) {
        store.beginUserExpansion();
    }
}

void HUDSurfaceView::dragEnded(QPointF translation) {
    // A drag that scrolled a tall page was the page's, not a swipe of the island.
    if (expanded_ != nullptr && expanded_->pager().dragScrollsPage()) return;
    if (HUDSurfacePresentation::collapsesOnSwipe(environment_.views.store.mode().value().kind(), translation.x(),
                                                 translation.y())) {
        environment_.views.store.apply(HUDInput::collapseRequested());
    }
}

void HUDSurfaceView::scheduleMask() {
    // Several values usually move in the same frame; the flag folds their requests into a single
    // outline update.
    if (maskPending_) return;
    maskPending_ = true;
    // The call is queued with `this` as its context, so Qt drops it if the surface is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the update, so a change made during it can queue another one.
            maskPending_ = false;
            updateMask();
        },
        Qt::QueuedConnection);
}

// Hands the panel the outline of what is drawn now, in the panel's coordinates. The scaling and
// the test for nothing drawn mirror `paintEvent()`, and the two must change together.
void HUDSurfaceView::updateMask() {
    QWidget* const panel = window();
    // Without a surrounding window there is no panel to map the outline into.
    if (panel == this) return;
    if (opacity_.value() <= 0 && ring_.value() <= 0) {
        layout_.setOutline(QPainterPath());
        return;
    }
    const QRectF island = drawnIsland();
    const double scale = scale_.value();
    QTransform transform;
    // Scales about the island's centre line, leaving its top in place: with the centre at 300 and
    // a scale of 1.07, x 400 goes to 407.
    transform.translate(island.center().x(), 0);
    transform.scale(scale, scale);
    transform.translate(-island.center().x(), 0);
    const double radius = radius_.value();
    const IslandShape shape{.bottomRadius = radius,
                            .topFillet = HUDSurfacePresentation::topFillet(radius),
                            .topRadius = topRadius_.value()};
    // The ring's stroke reaches a point beyond the outline.
    layout_.setOutline(transform.map(shape.path(island.adjusted(-1, 0, 1, 1))).translated(mapTo(panel, QPoint(0, 0))));
}

void HUDSurfaceView::paintEvent(QPaintEvent*) {
    // The ring is tested too, because a drop target can light it while the island itself is fully
    // faded out.
    if (opacity_.value() <= 0 && ring_.value() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF island = drawnIsland();
    // Scaled about the island's top centre.
    painter.translate(island.center().x(), 0);
    painter.scale(scale_.value(), scale_.value());
    painter.translate(-island.center().x(), 0);
    const double radius = radius_.value();
    painter.setOpacity(opacity_.value());
    IslandBackground::paint(painter, island, radius, topRadius_.value(),
                            environment_.views.appearance.contrastWanted().value());
    if (ring_.value() > 0) {
        QColor accent = toQColor(environment_.views.appearance.accentColor().value());
        accent.setAlphaF(static_cast<float>(ring_.value()));
        // The ring carries its strength in its colour's alpha, so the island's opacity is taken
        // off the painter; otherwise the ring would fade with the island.
        painter.setOpacity(1);
        painter.setPen(QPen(accent, 1.5));
        painter.setBrush(Qt::NoBrush);
        const IslandShape shape{.bottomRadius = radius,
                                .topFillet = HUDSurfacePresentation::topFillet(radius),
                                .topRadius = topRadius_.value()};
        // The outline is drawn as one: the body and its top fillets are pieces of one path, whose seams
        // a stroke would otherwise trace across the island.
        painter.drawPath(shape.path(island).simplified());
    }
}

void HUDSurfaceView::mousePressEvent(QMouseEvent* event) {
    // The island takes presses that reach it (the compact ribbon passes its own on); the clear rest of
    // the panel lets them go.
    if (drawnIsland().contains(event->position())) {
        // Accepting only claims the press. Whether it becomes a tap or a swipe is decided on
        // release, in `eventFilter()`.
        event->accept();
        return;
    }
    event->ignore();
}

void HUDSurfaceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Updated directly rather than queued, so the panel does not wait for the event loop to get
    // its outline.
    updateMask();
    // The bridge is given its window before it starts; `hideEvent()` undoes the two steps in the
    // reverse order.
    gestures_.bridge().setWindow(WindowReader::identity(window()->windowHandle()));
    gestures_.bridge().start();
}

void HUDSurfaceView::hideEvent(QHideEvent* event) {
    gestures_.bridge().stop();
    gestures_.bridge().setWindow(0);
    // Ends a pulse under way, so the surface is not still lit when it is shown again.
    pulse_.cancel();
    QWidget::hideEvent(event);
}

// Only watches: every path returns false, so the widgets under the pointer still receive their
// events.
bool HUDSurfaceView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    auto* const widget = qobject_cast<QWidget*>(watched);
    // Qt also passes mouse events through window objects, which are not widgets; the cast drops
    // those, and the ancestor test keeps to this surface and its children.
    if (widget == nullptr || (widget != this && !isAncestorOf(widget))) return false;
    const auto* const mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        pressAt_ = mouse->globalPosition();
        return false;
    }
    // A release that a child ignores is offered to its parent and comes through here again. By
    // then the press has been used up, so one gesture counts once.
    if (!pressAt_) return false;
    const QPointF translation = mouse->globalPosition() - *pressAt_;
    pressAt_.reset();
    // From 24 points on, the movement is a drag and can no longer be a tap. A drag of (20, -20)
    // measures about 28.3, so it is no tap, and it does not collapse the island either, as it is
    // not more upward than sideways.
    if (std::hypot(translation.x(), translation.y()) >= HUDSurfacePresentation::collapseSwipeDistance) {
        dragEnded(translation);
    } else if (environment_.views.store.mode().value().kind() == Kind::compact &&
               drawnIsland().contains(mapFromGlobal(mouse->globalPosition()))) {
        compactTapped();
    }
    return false;
}

}  // namespace nimbrel
