/*
 * Draws the card of a peek and opens the matching page when it is clicked. On a display with a
 * camera housing it paints two wings and a lip itself, with a scrolling child for the media text;
 * without a housing a module row child shows the event instead. setEvent and setGeometryInputs
 * bring in the event and the geometry, while changes in the hubs and preferences arrive through
 * refresh. The reveal fades painted parts through the painter and children through a graphics
 * effect, so both have to follow the same opacity.
 */
#include "app/overlay/PeekCardView.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsOpacityEffect>
#include <QPainter>

#include "app/bluetooth/HeadphoneArtworkPainter.h"
#include "app/bluetooth/HeadphoneArtworkPlayer.h"
#include "app/bluetooth/HeadphoneArtworkResolver.h"
#include "app/bluetooth/HeadphonePosterCache.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/MarqueeText.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/NotificationPolicies.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/expanded/ModulePresentation.h"
#include "app/expanded/ModuleRowView.h"
#include "app/overlay/IslandViewGathering.h"
#include "app/overlay/PeekCardPresentation.h"
#include "app/overlay/PeekLipPolicy.h"
#include "app/overlay/WingPainter.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/HUDStore.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerHub.h"

namespace nimbrel {
namespace {

namespace Look = PeekCardPresentation;

constexpr double symbolWingSide = 26;
constexpr double symbolWingFontSize = 17;
constexpr double headphoneWingSide = 30;
constexpr double valueFontSize = 11.5;
constexpr double valueMinimumScale = 0.8;
constexpr double stateGlyphFontSize = 13;
constexpr double artworkNoteFontSize = 10;
// How far the skip nudge moves the artwork.
constexpr double artworkNudge = 3;
// A new track's artwork fades in over this long at full motion.
constexpr MotionAnimation artworkChange = MotionAnimation::easeOut(0.2);

// The text the trailing wing's value transition carries: the label's text or the ring's number.
QString valueTextOf(const PeekTrailingWing& wing) {
    switch (wing.kind) {
    case PeekTrailingWing::Kind::value:
        return wing.text;
    case PeekTrailingWing::Kind::chargeRing:
        return PeekWingPresentation::chargeRingNumber(wing.percent);
    // Kinds without text answer an empty string, so switching to one of them also passes through
    // the value transition and clears the old text.
    case PeekTrailingWing::Kind::blank:
    case PeekTrailingWing::Kind::stateGlyph:
    case PeekTrailingWing::Kind::playingBars:
        return {};
    }
    return {};
}

QRectF toQRect(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// A square around the rectangle's centre: in a 40 by 32 wing a side of 26 starts 7 in and 3 down.
// In a smaller wing it reaches past the edges, where the wing's clip cuts it.
QRectF centred(const QRectF& rect, double side) {
    return {rect.center().x() - side / 2, rect.center().y() - side / 2, side, side};
}

}  // namespace

// The reveal starts at 0, so the card stays invisible until setEvent brings a first event. The
// headphone arrival starts at 1, its finished state. The change handlers mostly just ask for a
// repaint, and painting reads the animated values as they are then.
PeekCardView::PeekCardView(const IslandViewEnvironment& environment, QWidget* parent)
    : QAbstractButton(parent),
      environment_(environment),
      reveal_(environment.frameClock, 0),
      ringFraction_(environment.frameClock, 0),
      headphoneArrival_(environment.frameClock, 1),
      headphoneBreathing_([this] { update(); }),
      nudge_(environment.frameClock, 0),
      valueText_(environment.frameClock, QString()),
      artwork_(environment.frameClock),
      bars_(environment.appearance, environment.frameClock, environment.continuousClock) {
    setFocusPolicy(Qt::NoFocus);
    // With no event there is nothing to click, so presses pass through; setEvent lifts this while
    // it holds an event.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Painted parts pick up the reveal at the next paint, but a child draws itself, so its opacity
    // must be pushed at every step.
    reveal_.setChangeHandler([this](double) {
        applyRevealOpacity();
        update();
    });
    ringFraction_.setChangeHandler([this](double) { update(); });
    headphoneArrival_.setChangeHandler([this](double) { update(); });
    nudge_.setChangeHandler([this](double) { update(); });
    valueText_.setChangeHandler([this] { update(); });
    artwork_.setChangeHandler([this] { update(); });
    bars_.setRedrawHandler([this] { update(); });
    // The event is looked up at the click, so the page opened belongs to the event shown then.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (event_) openPage(*event_);
    });
    // The media lip's insets depend on the scale, so the children are placed again; the painted
    // parts work out theirs at each paint.
    observations_.push_back(environment_.appearance.sizeScale().addObserver([this](double) {
        layoutChildren();
        update();
    }));
    // A changed motion setting may start or stop the breathing and the video at once, without
    // waiting for a new event.
    observations_.push_back(environment_.appearance.animationIntensity().addObserver(
        [this](AnimationIntensity) { updateHeadphoneMotion(); }));
    // The hubs and the preferences may each be absent; the card then simply gets no updates from
    // that source.
    if (const TimerHub* timer = environment_.timerHub) {
        observations_.push_back(timer->snapshot().addObserver([this](const TimerSnapshot&) { refresh(); }));
        observations_.push_back(timer->remaining().addObserver([this](const std::optional<Duration>&) { refresh(); }));
    }
    if (const MediaHub* media = environment_.mediaHub) {
        observations_.push_back(media->content().addObserver([this](const auto&) { refresh(); }));
        // The hub writes a new picture before the key of its track: a new track's picture is taken with
        // its key, a new picture of the same track once the hub has finished.
        observations_.push_back(media->artwork().addObserver([this](const auto&) {
            // With the card as context object, Qt drops the queued call if the card is destroyed
            // before it runs.
            QMetaObject::invokeMethod(
                this, [this] { refresh(); }, Qt::QueuedConnection);
        }));
        observations_.push_back(media->artworkTrackKey().addObserver([this](const auto&) { refresh(); }));
        observations_.push_back(media->artworkPhase().addObserver([this](const auto&) { refresh(); }));
    }
    if (const HUDPreferencesModel* preferences = environment_.preferences) {
        observations_.push_back(
            preferences->sound().addObserver([this](const SoundNotificationSettings&) { refresh(); }));
        observations_.push_back(
            preferences->battery().addObserver([this](const BatteryNotificationSettings&) { refresh(); }));
        observations_.push_back(
            preferences->focus().addObserver([this](const FocusNotificationSettings&) { refresh(); }));
        observations_.push_back(
            preferences->bluetooth().addObserver([this](const BluetoothNotificationSettings&) { refresh(); }));
    }
}

PeekCardView::~PeekCardView() = default;

// An id other than the current one means a new event: the wing values jump into place and the
// reveal plays. The same id with other content animates the values and rebuilds the children
// without a second reveal. No event clears the accessible texts, lets presses through and removes
// the children.
void PeekCardView::setEvent(const std::optional<HUDEvent>& event) {
    const bool newEvent = event && (!event_ || event_->id() != event->id());
    // The module row has no way to change its event: an update of the same event rebuilds it too.
    const bool changed = event != event_;
    event_ = event;
    setAttribute(Qt::WA_TransparentForMouseEvents, !event_);
    setAccessibleName(event_ ? ModulePresentation::accessibilityLabel(*event_) : QString());
    setAccessibleDescription(event_ ? NimbrelLocalization::text("Click to open") : QString());
    // Must come before rebuildChildren, because the media lip takes its text from the inputs
    // gathered here.
    refreshWings(!newEvent);
    if (changed) rebuildChildren();
    if (newEvent) {
        // A headset's picture arrives growing from 0.82 of its size as it fades in, at full motion.
        headphoneArrival_.animateTo(0, MotionAnimation::none());
        headphoneArrival_.animateTo(1,
                                    fullMotion() ? HeadphoneArtworkLook::arrivalAnimation() : MotionAnimation::none());
        reveal();
    }
}

void PeekCardView::setGeometryInputs(const HUDFrames& frames, double lipHeight,
                                     const std::optional<Rect>& surfaceLocal) {
    // NaN fails this comparison and becomes 0. Stored as it is, it would never equal itself, and
    // the early return below would never be taken again.
    const double lip = lipHeight > 0 ? lipHeight : 0;
    if (frames == frames_ && lip == lipHeight_ && surfaceLocal == surfaceLocal_) return;
    frames_ = frames;
    lipHeight_ = lip;
    surfaceLocal_ = surfaceLocal;
    // The size hint depends on the surface and the lip, so a parent layout has to ask for it
    // again.
    updateGeometry();
    // New frames may gain or lose the camera housing, which swaps the module row for painted wings
    // or the other way round.
    rebuildChildren();
    updateHeadphoneMotion();
    update();
}

bool PeekCardView::fullMotion() const {
    return environment_.appearance.motionBehavior() == ResolvedMotionBehavior::full;
}

// A direction of 1 ends with the artwork 3 to the right, -1 with it 3 to the left, and 0 returns
// it. Below full motion the target is 0 whatever the direction, which also clears an earlier nudge
// at once.
void PeekCardView::setSkipNudge(double direction) {
    const bool full = fullMotion();
    nudge_.animateTo(full ? direction : 0, full ? MotionTokens::press() : MotionAnimation::none());
}

void PeekCardView::setContentOpacity(double opacity) {
    // std::clamp would hand NaN straight through to the painter, so such a value leaves the
    // previous opacity in place.
    if (std::isnan(opacity)) return;
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    if (clamped == contentOpacity_) return;
    contentOpacity_ = clamped;
    applyRevealOpacity();
    update();
}

// Only the reveal is clamped, since a spring can run past its target and contentOpacity_ is
// clamped when set. A reveal of 0.5 with a content opacity of 0.8 draws at 0.4.
double PeekCardView::drawnOpacity() const {
    return std::clamp(reveal_.value(), 0.0, 1.0) * contentOpacity_;
}

double PeekCardView::sizeScale() const {
    return environment_.appearance.sizeScale().value();
}

Rect PeekCardView::surface() const {
    return Look::surfaceRect(frames_, surfaceLocal_);
}

// The single test for which form the card takes: the children, the bars, the headphone motion and
// the lip all ask it.
bool PeekCardView::showsWings() const {
    return event_ && Look::notchRect(frames_).has_value();
}

std::optional<QString> PeekCardView::lipText() const {
    // showsWings also establishes that there is an event, which the dereference at the end relies
    // on.
    if (!showsWings() || !(lipHeight_ > 0)) return std::nullopt;
    std::optional<QString> liveTitle;
    std::optional<QString> liveArtist;
    if (inputs_.media) {
        liveTitle = QString::fromStdString(inputs_.media->title);
        liveArtist = QString::fromStdString(inputs_.media->artist);
    }
    return PeekLipPolicy::lipText(event_->content(), HUDPreferencesSnapshot::of(environment_.preferences), liveTitle,
                                  liveArtist);
}

// Reads the device name and symbol from leading_, so refreshWings calls it only after setting that
// wing.
HeadphoneArtworkPicture PeekCardView::resolveHeadphonePicture() const {
    std::optional<HeadphoneArtworkStyle> preferred;
    if (const HUDPreferencesModel* preferences = environment_.preferences) {
        preferred = preferences->bluetooth().value().artworkStyle;
    }
    return HeadphoneArtworkLook::picture(leading_.deviceName, leading_.symbol,
                                         HeadphoneArtworkLook::effectiveStyle(std::nullopt, preferred),
                                         HeadphoneArtworkResolver::applicationBundle(), HeadphonePosterCache::shared());
}

// Brings the breathing and the video player in line with the wing, its picture, the visibility and
// the motion setting. It has to run whenever one of these changes, hence the calls from
// refreshWings, setGeometryInputs, the show and hide events and the intensity observer.
void PeekCardView::updateHeadphoneMotion() {
    const bool headset = event_ && leading_.kind == PeekLeadingWing::Kind::headphoneArtwork;
    const bool onScreen = headset && isVisible() && showsWings();
    const ResolvedMotionBehavior motion = environment_.appearance.motionBehavior();
    headphoneBreathing_.setRunning(onScreen && !headphone_.showsPoster() &&
                                   HeadphoneArtworkLook::breathes(true, motion));
    // When no video is to play the player is destroyed, and the painter then gets an empty image
    // in place of a frame.
    if (!headset || !HeadphoneArtworkLook::playsVideo(headphone_, true, motion)) {
        headphonePlayer_.reset();
        return;
    }
    if (!headphonePlayer_) {
        headphonePlayer_ = std::make_unique<HeadphoneArtworkPlayer>();
        headphonePlayer_->setFrameHandler([this] { update(); });
    }
    // A hidden card keeps its player and only tells it that it is off screen, so showing the card
    // again needs no new one. The dereference relies on playsVideo having answered true above.
    headphonePlayer_->configure(HeadphoneArtworkLook::videoURL(*headphone_.video), onScreen);
}

void PeekCardView::refresh() {
    refreshWings(true);
}

// Gathers the live inputs afresh, works out both wings and starts a transition only for what
// differs. With animate false the values jump, so a new event's number does not roll over from the
// previous event's.
void PeekCardView::refreshWings(bool animate) {
    inputs_ = IslandViewGathering::peekWingInputs(environment_);
    const ResolvedMotionBehavior motion = environment_.appearance.motionBehavior();
    const MotionAnimation valueAnimation = animate ? MotionTokens::forBehavior(MotionTokens::peek, motion)
                                                   : MotionAnimation::none();
    // Without an event the wings keep their last values; they stay unseen, because painting stops
    // early when there is no event.
    if (event_) {
        leading_ = PeekWingPresentation::leadingWing(*event_, inputs_);
        // The picture is left as it was when the wing changes to another kind, so its readers
        // check leading_.kind first.
        if (leading_.kind == PeekLeadingWing::Kind::headphoneArtwork) headphone_ = resolveHeadphonePicture();
        const PeekTrailingWing trailing = PeekWingPresentation::trailingWing(*event_, inputs_);
        // Compared before trailing_ is overwritten below. A refresh that brings the same ring
        // leaves a running sweep undisturbed.
        if (trailing.kind == PeekTrailingWing::Kind::chargeRing && trailing != trailing_) {
            ringFraction_.animateTo(PeekWingPresentation::chargeRingFraction(trailing.percent), valueAnimation);
        }
        trailing_ = trailing;
        const QString value = valueTextOf(trailing_);
        if (value != valueText_.current()) valueText_.change(value, valueAnimation);
    }
    // Runs with or without an event, so the picture keeps following the track between peeks.
    artwork_.show(wingArtworkPicture(inputs_.artwork, inputs_.isArtworkLoading), inputs_.artworkTrackKey,
                  animate ? MotionTokens::forBehavior(artworkChange, motion) : MotionAnimation::none());
    // Both updates read the wings and the headphone picture, so they come after the assignments
    // above.
    updateBars();
    updateHeadphoneMotion();
    // Text that has gone leaves the marquee in place but empty; creating and deleting it is left
    // to rebuildChildren.
    if (mediaLip_) {
        const std::optional<QString> text = lipText();
        mediaLip_->setText(text.value_or(QString()));
    }
    update();
}

// Replaces the child widget to suit the event and the display: a module row without a housing, a
// marquee for media with lip text, and none for other events beside a housing, whose content is
// painted.
void PeekCardView::rebuildChildren() {
    // The reveal's opacity effect belongs to the child and goes with it.
    childOpacity_ = nullptr;
    delete row_;
    row_ = nullptr;
    delete mediaLip_;
    mediaLip_ = nullptr;
    if (!event_) return;
    if (!showsWings()) {
        row_ = new ModuleRowView(environment_.moduleViews(), *event_, this);
        // The card is a button, whose background role its children would take, and with it the button's
        // text colour for their labels: the row is the island's content, drawn in its window colours.
        row_->setBackgroundRole(QPalette::Window);
    } else if (event_->kind() == HUDKind::media) {
        if (const std::optional<QString> text = lipText()) {
            mediaLip_ = new MarqueeText(environment_.appearance, environment_.continuousClock, *text,
                                        systemFont(Look::lipFontSize, QFont::Medium), DesignTokens::textSecondary,
                                        this);
        }
    }
    layoutChildren();
    applyRevealOpacity();
    // A child added to a visible parent stays hidden until it is shown. Showing it last means it
    // first appears with its geometry and opacity already set.
    if (row_) row_->show();
    if (mediaLip_) mediaLip_->show();
}

// Only the surface's width and height are used, because children are placed relative to the card's
// own corner.
void PeekCardView::layoutChildren() {
    const Rect area = surface();
    if (row_) {
        // On a surface 300 wide the row starts at 14 and is 300 - 28 = 272 wide; one narrower than
        // 28 gives 0 and not a negative width. toAlignedRect rounds outwards, so fractions are not
        // cut off.
        row_->setGeometry(QRectF(Look::inlineRowInset, 0, std::max(0.0, area.width - 2 * Look::inlineRowInset),
                                 std::max(0.0, area.height))
                              .toAlignedRect());
    }
    if (mediaLip_) {
        const Look::LipInsets insets = Look::lipInsets(HUDKind::media, sizeScale());
        // The text starts behind the note symbol, which paintLip draws with the same leading inset
        // and symbol size; the two must change together.
        const double left = insets.leading + SymbolImage::side(Look::lipSymbolFontSize) + Look::lipSymbolSpacing;
        // The lip begins where the surface ends. A lip of 26 less 4 of bottom padding leaves 22
        // for the text.
        const QRectF lip(left, area.height, std::max(0.0, area.width - left - insets.trailing),
                         std::max(0.0, lipHeight_ - insets.bottom));
        mediaLip_->setGeometry(lip.toAlignedRect());
    }
}

void PeekCardView::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    layoutChildren();
}

void PeekCardView::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    // Visibility is part of both conditions, so showing and hiding the card each decide them
    // again.
    updateBars();
    updateHeadphoneMotion();
}

void PeekCardView::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    updateBars();
    updateHeadphoneMotion();
}

void PeekCardView::updateBars() {
    const bool shown = isVisible() && showsWings() && trailing_.kind == PeekTrailingWing::Kind::playingBars;
    bars_.update(shown, trailing_.animating);
}

// Gives the drawn opacity to whichever child exists. There is at most one, because the row and the
// marquee are created in opposite branches of rebuildChildren.
void PeekCardView::applyRevealOpacity() {
    QWidget* child = row_ ? static_cast<QWidget*>(row_) : mediaLip_;
    if (!child) return;
    const double opacity = drawnOpacity();
    if (opacity >= 1) {
        // A finished reveal at full opacity leaves the child drawn directly.
        if (childOpacity_) child->setGraphicsEffect(nullptr);
        childOpacity_ = nullptr;
        return;
    }
    if (!childOpacity_) {
        // The child owns the effect once it is set and deletes it when it is replaced or the child
        // goes. childOpacity_ only borrows it and must be cleared in both cases.
        childOpacity_ = new QGraphicsOpacityEffect(child);
        child->setGraphicsEffect(childOpacity_);
    }
    childOpacity_->setOpacity(opacity);
}

void PeekCardView::reveal() {
    if (environment_.appearance.motionBehavior() != ResolvedMotionBehavior::full) {
        // Below full motion the card stands at its final place and opacity in one step.
        reveal_.animateTo(1, MotionAnimation::none());
        return;
    }
    // The hidden state is drawn first; the spring starts with the next frame.
    reveal_.animateTo(0, MotionAnimation::none());
    reveal_.animateTo(1, MotionTokens::peek);
}

// An updates event sends the store an escape and asks the dispatcher, if there is one, to open the
// updates. For every other event the store is told of the click, and the page is selected even
// when the store does not act on it.
void PeekCardView::openPage(const HUDEvent& event) {
    HUDStore& store = environment_.store;
    if (PeekNavigationPolicy::opensUpdates(event)) {
        store.escapePressed();
        if (environment_.dispatcher) {
            environment_.dispatcher->perform(HUDActionDescriptor{.kind = HUDActionKind::openUpdates()});
        }
        return;
    }
    // The mode is read after apply, because only then does it show the outcome of the click. A
    // user expansion begins only if the island really ended up expanded.
    if (store.apply(HUDInput::clickActivated()) && store.mode().value().kind() == HUDMode::Kind::expanded) {
        store.beginUserExpansion();
    }
    environment_.navigation.selectPage(Look::page(event.kind()));
}

QSize PeekCardView::sizeHint() const {
    const Rect area = surface();
    // A surface of 300 by 32 with a lip of 26 asks for 300 by 58.
    return QSizeF(std::max(0.0, area.width), std::max(0.0, area.height) + lipHeight_).toSize();
}

// The whole rectangle counts as the button, including the lip and the gap between the wings.
bool PeekCardView::hitButton(const QPoint& position) const {
    return event_ && rect().contains(position);
}

void PeekCardView::paintEvent(QPaintEvent*) {
    if (!event_) return;
    const std::optional<Rect> notch = Look::notchRect(frames_);
    // Without a housing the module row child draws the content, and nothing is painted here.
    if (!notch) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Applies to the wings and the painted lip only; the marquee gets the same opacity from
    // applyRevealOpacity.
    painter.setOpacity(drawnOpacity());
    paintWings(painter, *notch);
    paintLip(painter);
}

void PeekCardView::paintWings(QPainter& painter, const Rect& notch) {
    const NotchWingLayout::Metrics metrics = Look::wingLayout(event_->kind(), surface(), notch, sizeScale()).metrics();
    // Until revealed, both wings sit tucked towards the camera.
    const double tuck = Look::revealOffset * (1 - reveal_.value());
    const QRectF leading = toQRect(metrics.leading);
    const QRectF trailing = toQRect(metrics.trailing);
    // Each wing gets its own save and restore, or the leading wing's clip would also cut the
    // trailing one.
    painter.save();
    painter.setClipRect(leading);
    // The clip stays on the resting rectangle while the content moves. At a reveal of 0 the
    // content sits 8 towards the camera, at 0.5 it sits 4, and at 1 it is in place, so what
    // crosses the wing's edge is cut.
    paintLeadingWing(painter, leading.translated(tuck, 0));
    painter.restore();
    painter.save();
    painter.setClipRect(trailing);
    paintTrailingWing(painter, trailing.translated(-tuck, 0));
    painter.restore();
}

void PeekCardView::paintLeadingWing(QPainter& painter, const QRectF& rect) {
    switch (leading_.kind) {
    case PeekLeadingWing::Kind::symbol:
        WingPainter::paintSymbol(painter, centred(rect, symbolWingSide), leading_.symbol, leading_.tint,
                                 symbolWingFontSize);
        return;
    case PeekLeadingWing::Kind::mediaArtwork:
        // The nudge shifts the picture inside the wing's fixed clip, so the side it moves towards
        // loses up to 3.
        WingPainter::paintArtwork(painter, rect.translated(artworkNudge * nudge_.value(), 0), artwork_.picture(),
                                  artworkNoteFontSize);
        return;
    case PeekLeadingWing::Kind::headphoneArtwork:
        // The size is the arrival multiplied by the breathing: halfway through the arrival it is
        // 0.82 + 0.18 × 0.5 = 0.91 times the breathing factor. The arrival also serves as the
        // opacity.
        HeadphoneArtworkPainter::paint(painter, centred(rect, headphoneWingSide), headphone_, toQColor(leading_.tint),
                                       (HeadphoneArtworkLook::arrivalScale +
                                        (1 - HeadphoneArtworkLook::arrivalScale) * headphoneArrival_.value()) *
                                           headphoneBreathing_.factor(),
                                       headphoneArrival_.value(),
                                       headphonePlayer_ ? headphonePlayer_->frame() : QImage());
        return;
    }
}

void PeekCardView::paintTrailingWing(QPainter& painter, const QRectF& rect) {
    switch (trailing_.kind) {
    case PeekTrailingWing::Kind::blank:
        return;
    case PeekTrailingWing::Kind::value:
        // The text comes from the running transition and the tint from the current wing, so the
        // colour changes at once while the text is still rolling.
        WingPainter::paintRollingText(painter, rect, valueText_, fullMotion(),
                                      systemFont(valueFontSize, QFont::DemiBold), trailing_.tint, valueMinimumScale);
        return;
    case PeekTrailingWing::Kind::chargeRing:
        // The sweep and the number are two separate animations; refreshWings starts both with the
        // same timing, which keeps them together.
        WingPainter::paintChargeRing(painter, rect, ringFraction_.value(), valueText_, fullMotion(), trailing_.tint);
        return;
    case PeekTrailingWing::Kind::stateGlyph:
        WingPainter::paintSymbol(painter, rect, trailing_.symbol, trailing_.tint, stateGlyphFontSize);
        return;
    case PeekTrailingWing::Kind::playingBars:
        WingPainter::paintPlayingBars(painter, rect, bars_, Qt::AlignRight);
        return;
    }
}

// The text decides whether there is a lip at all: without a housing, an event or any lip height,
// lipText gives nothing and nothing is drawn.
void PeekCardView::paintLip(QPainter& painter) {
    const std::optional<QString> text = lipText();
    if (!text) return;
    const Rect area = surface();
    const Look::LipInsets insets = Look::lipInsets(event_->kind(), sizeScale());
    // The same band below the surface that layoutChildren uses for the marquee; lengths that would
    // be negative become 0.
    const QRectF row(insets.leading, area.height, std::max(0.0, area.width - insets.leading - insets.trailing),
                     std::max(0.0, lipHeight_ - insets.bottom));
    // For media only the note is painted, since the text is the marquee child that starts just
    // behind it.
    if (event_->kind() == HUDKind::media) {
        const double side = SymbolImage::side(Look::lipSymbolFontSize);
        WingPainter::paintSymbol(painter, QRectF(row.left(), row.top(), side, row.height()),
                                 QStringLiteral("music.note"), DesignTokens::textTertiary, Look::lipSymbolFontSize);
        return;
    }
    // Other texts stand still and may shrink from 12.5 to 0.8 of that, which is 10, before they
    // are cut off.
    WingPainter::paintFittedText(painter, row, *text, systemFont(Look::lipFontSize, QFont::Medium),
                                 DesignTokens::textSecondary, Look::lipMinimumScale);
}

}  // namespace nimbrel
