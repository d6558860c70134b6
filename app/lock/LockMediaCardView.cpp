/*
 * Paints the media card and turns clicks and accessible presses into transport actions. What it
 * shows comes from the snapshot and from the environment's observables; a change to either adjusts
 * the small animations and asks for a repaint, which draws the header, the position row and the
 * transport row from top to bottom. The slots' geometry comes from slotRects alone, for painting,
 * hit testing and accessibility alike. A click passes from buttonAt through setPointer to
 * pressSlot, which hands the action to onTransport only while the row is usable.
 */
#include "app/lock/LockMediaCardView.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/PeriodicTickSource.h"
#include "app/design/ProgressMark.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/expanded/PlayingIndicatorBars.h"
#include "app/lock/LockInk.h"
#include "app/lock/LockMediaCardAccessible.h"
#include "app/lock/LockMediaPosition.h"
#include "app/sources/MediaHub.h"

namespace nimbrel {

namespace {

struct MediaCardSizes {
    double rowSpacing;
    double artworkSide;
    double titleSize;
    double artistSize;
};

MediaCardSizes sizesFor(LockScreenWidgetSize size) {
    return size == LockScreenWidgetSize::compact ? MediaCardSizes{8, 50, 15, 13} : MediaCardSizes{10, 54, 16, 13.5};
}

constexpr double positionRowHeight = 12;
constexpr double buttonSide = 44;
// The last slot only names the output: actionOf has no action for it.
constexpr std::size_t outputSlot = 4;
constexpr MotionAnimation buttonChange = MotionAnimation::easeOut(0.14);
constexpr MotionAnimation artworkChange = MotionAnimation::easeOut(0.2);
constexpr double transportPressedScale = 0.96;
const QColor failureOrange{255, 149, 0};

// Shadow strength: 0.36 without frost, falling linearly to 0.12 at full frost.
double shadowStrength(double frost) {
    // A frost of 0.5 gives 0.12 + 0.24 * 0.5 = 0.24. Frost above 1 counts as 1, so the strength
    // never falls below 0.12 before scaling.
    const double strength = frost <= 0 ? 0.36 : 0.12 + 0.24 * (1 - std::min(frost, 1.0));
    return strength * LockInk::lightOnDark().shadowScale;
}

QColor withOpacity(QColor color, double opacity) {
    // Scales the alpha the colour already has instead of replacing it: 0.74 at an opacity of 0.9
    // becomes about 0.67.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

}  // namespace

// The parameter is moved into snapshot_, so the artwork is read from the member, which must
// therefore be declared before artwork_.
LockMediaCardView::LockMediaCardView(const LockCardEnvironment& environment, LockMediaSnapshot snapshot,
                                     QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      snapshot_(std::move(snapshot)),
      level_(environment.appearance, environment.frames, environment.clock),
      progress_(environment.frames, environment.clock),
      artwork_(environment.frames, snapshot_.artwork) {
    LockMediaCardAccessible::describe(*this);
    setAttribute(Qt::WA_TranslucentBackground, true);
    // Without tracking, Qt reports moves only while a mouse button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    for (auto& button : buttons_) {
        button = std::make_unique<ButtonMotion>(environment_.frames);
        button->circle.setChangeHandler([this](double) { update(); });
        button->scale.setChangeHandler([this](double) { update(); });
    }
    level_.setRedrawHandler([this] { update(); });
    artwork_.setChangeHandler([this] { update(); });
    progress_.setRedrawHandler([this] { update(); });
    const auto redraw = [this](const auto&) { update(); };
    const auto rowChanged = [this](const auto&) {
        // Once the row stops being usable, a hover or a half-finished press is dropped, so no
        // circle stays lit and a later release does nothing.
        if (!rowIsUsable()) setPointer(std::nullopt, std::nullopt);
        updateMotion();
        update();
    };
    observations_.push_back(environment_.media.actionPhase().addObserver(rowChanged));
    observations_.push_back(environment_.interaction.addObserver(rowChanged));
    observations_.push_back(environment_.appearance.lockScreenWidgetSize().addObserver(redraw));
    observations_.push_back(environment_.appearance.lockScreenGlassFrost().addObserver(redraw));
    // Only the ticks start here; the level and the progress mark depend on visibility and are
    // brought up to date by showEvent.
    followPlayback();
}

LockMediaCardView::~LockMediaCardView() = default;

void LockMediaCardView::setSnapshot(LockMediaSnapshot snapshot) {
    // Compared before snapshot_ is overwritten below, as the old track key is needed to tell a new
    // track from an update.
    if (snapshot.content.trackKey != snapshot_.content.trackKey) {
        // A new track's artwork fades in over the last one's, by the motion level.
        artwork_.change(snapshot.artwork,
                        MotionTokens::forBehavior(artworkChange, environment_.appearance.motionBehavior()));
    } else {
        // The same track's artwork is swapped without a fade.
        artwork_.replace(snapshot.artwork);
    }
    snapshot_ = std::move(snapshot);
    followPlayback();
    updateMotion();
    update();
}

void LockMediaCardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateMotion();
}

void LockMediaCardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateMotion();
}

// Derives both running animations from visibility, playback, the interaction flag and the command
// phase. It has to be called after a change to any of these, as the show and hide events,
// setSnapshot and the row observers do.
void LockMediaCardView::updateMotion() {
    level_.update(isVisible(),
                  snapshot_.content.state == MediaContent::PlayerState::playing && environment_.interaction.value());
    progress_.setShown(isVisible() && commandRunning());
}

void LockMediaCardView::followPlayback() {
    // While playing, the position moves on without new snapshots, so a tick each second repaints
    // the card. Ticks already running are kept, so a stream of snapshots does not keep restarting
    // the second.
    if (snapshot_.content.state != MediaContent::PlayerState::playing) {
        ticks_.reset();
    } else if (!ticks_) {
        ticks_ = PeriodicTickSource::start(environment_.clock, environment_.mainExecutor, Duration::seconds(1),
                                           [this] { update(); });
    }
}

QColor LockMediaCardView::accent() const {
    // Without an accent of its own, the track is shown in the secondary ink.
    return snapshot_.accent ? toQColor(*snapshot_.accent) : LockInk::lightOnDark().secondary;
}

bool LockMediaCardView::commandFailed() const {
    const MediaHub::ActionPhase& phase = environment_.media.actionPhase().value();
    // True for as long as the phase stays completed with a result other than success; the header
    // shows the failure in the artist's place until then.
    return phase.phase == MediaHub::ActionPhase::Case::completed && phase.result != MediaActionResult::success;
}

bool LockMediaCardView::commandRunning() const {
    return environment_.media.actionPhase().value().phase == MediaHub::ActionPhase::Case::inProgress;
}

std::array<QRectF, 5> LockMediaCardView::slotRects() const {
    const MediaCardSizes sizes = sizesFor(environment_.appearance.lockScreenWidgetSize().value());
    // The artwork and the position row, each followed by a row spacing: 50 + 8 + 12 + 8 = 78 for
    // the compact size, 54 + 10 + 12 + 10 = 86 otherwise.
    const double top = sizes.artworkSide + sizes.rowSpacing + positionRowHeight + sizes.rowSpacing;
    const double slotWidth = width() / 5.0;
    // A card too short for the row gets slots of no height rather than a negative one.
    const double slotHeight = std::max(height() - top, 0.0);
    std::array<QRectF, 5> slots;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        slots[index] = QRectF(slotWidth * double(index), top, slotWidth, slotHeight);
    }
    return slots;
}

void LockMediaCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double shadow = shadowStrength(environment_.appearance.lockScreenGlassFrost().value());
    const MediaCardSizes sizes = sizesFor(environment_.appearance.lockScreenWidgetSize().value());
    paintHeader(painter, shadow);
    paintPosition(painter, QRectF(0, sizes.artworkSide + sizes.rowSpacing, width(), positionRowHeight), shadow);
    paintTransport(painter, shadow);
}

void LockMediaCardView::paintArtwork(QPainter& painter, const QRectF& square, const std::optional<QImage>& artwork) {
    if (artwork && !artwork->isNull()) {
        // The larger ratio makes the picture cover the square. An image of 100 by 50 in a square
        // of 50 keeps its size and loses 25 at either side to the clip paintHeader has set.
        const double scale = std::max(square.width() / artwork->width(), square.height() / artwork->height());
        const QSizeF drawn(artwork->width() * scale, artwork->height() * scale);
        painter.drawImage(QRectF(square.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), *artwork);
        return;
    }
    const LockInk& ink = LockInk::lightOnDark();
    // Without artwork, a faint square with a note stands in its place.
    painter.fillRect(square, ink.faintFill);
    SymbolImage::paint(painter, square.adjusted(14, 14, -14, -14), QStringLiteral("music.note"), ink.tertiary);
}

void LockMediaCardView::paintHeader(QPainter& painter, double shadow) {
    const LockInk& ink = LockInk::lightOnDark();
    const MediaCardSizes sizes = sizesFor(environment_.appearance.lockScreenWidgetSize().value());
    const QRectF art(0, 0, sizes.artworkSide, sizes.artworkSide);
    QPainterPath rounded;
    rounded.addRoundedRect(art, 12, 12);
    painter.save();
    painter.setClipPath(rounded);
    const double fade = std::clamp(artwork_.progress(), 0.0, 1.0);
    // The outer optional tells whether a picture is leaving, the inner one whether that track had
    // artwork. A track without any fades out as its placeholder.
    if (const std::optional<std::optional<QImage>>& leaving = artwork_.previous()) {
        painter.setOpacity(1 - fade);
        paintArtwork(painter, art, *leaving);
    }
    painter.setOpacity(fade);
    paintArtwork(painter, art, artwork_.current());
    // Lifts the clip and the opacity before the rim is drawn; the clip would cut off the outer
    // half of its line.
    painter.restore();
    painter.setPen(QPen(ink.rim, 0.8));
    painter.drawPath(rounded);

    const double textLeft = art.right() + 12;
    const double indicatorWidth = 26;
    // What remains between the artwork and the indicator: with artwork of 54 in a card 300 wide,
    // 300 - 66 - 8 - 26 = 200.
    const double textWidth = std::max(width() - textLeft - 8 - indicatorWidth, 0.0);
    const QString title = snapshot_.content.title.empty() ? NimbrelLocalization::text("Now Playing")
                                                          : QString::fromStdString(snapshot_.content.title);
    const QString secondary = commandFailed() ? NimbrelLocalization::text("Couldn’t control the player")
                                              : QString::fromStdString(snapshot_.content.artist);
    const QFont titleFont = systemFont(sizes.titleSize, QFont::DemiBold);
    const QFont artistFont = systemFont(sizes.artistSize, QFont::Normal);
    const double titleHeight = QFontMetricsF(titleFont).height();
    // Includes the gap of 1 above the second line. An empty second line takes no height, so the
    // title is centred alone.
    const double artistHeight = secondary.isEmpty() ? 0 : QFontMetricsF(artistFont).height() + 1;
    const double top = (art.height() - titleHeight - artistHeight) / 2;
    painter.setFont(titleFont);
    const QString shownTitle = QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, textWidth);
    drawShadowedText(painter, QRectF(textLeft, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     shownTitle, ink.primary, shadow);
    if (!secondary.isEmpty()) {
        painter.setFont(artistFont);
        const QString shownArtist = QFontMetricsF(artistFont).elidedText(secondary, Qt::ElideRight, textWidth);
        drawShadowedText(painter, QRectF(textLeft, top + titleHeight + 1, textWidth, artistHeight - 1),
                         Qt::AlignLeft | Qt::AlignVCenter, shownArtist, commandFailed() ? failureOrange : accent(),
                         shadow * 0.8);
    }

    // The level indicator: five bars while playing, five dots otherwise.
    const QRectF indicator(width() - indicatorWidth, art.center().y() - 8, indicatorWidth, 16);
    painter.setPen(Qt::NoPen);
    if (snapshot_.content.state == MediaContent::PlayerState::playing) {
        PlayingIndicatorBars::paint(painter, indicator, 5, 0.78, level_.liveness(), level_.seconds(),
                                    toRGBAColor(withOpacity(accent(), 0.95)));
    } else {
        painter.setBrush(withOpacity(accent(), 0.7));
        // The dots start 5.6 apart and are 3 wide, so the last one ends at 25.4, within the
        // indicator's 26.
        for (int dot = 0; dot < 5; ++dot) {
            painter.drawEllipse(QRectF(indicator.left() + dot * 5.6, indicator.center().y() - 1.5, 3, 3));
        }
    }
}

void LockMediaCardView::paintPosition(QPainter& painter, const QRectF& row, double shadow) {
    const LockInk& ink = LockInk::lightOnDark();
    // Worked out from the wall clock at each paint, which is why the ticks need only ask for a
    // repaint.
    const LockMediaPosition position = LockMediaPosition::at(snapshot_, environment_.wallClock.now());
    const QFont labelFont = systemFont(11, QFont::Medium);
    painter.setFont(labelFont);
    const QFontMetricsF metrics(labelFont);
    // The minimum widths keep the track from shifting as the digits change; only a longer time
    // widens its label and shortens the track.
    const double leftWidth = std::max(34.0, metrics.horizontalAdvance(position.elapsed));
    const double rightWidth = std::max(40.0, metrics.horizontalAdvance(position.remaining));
    const QColor labelColour = withOpacity(accent(), 0.9);
    drawShadowedText(painter, QRectF(row.left(), row.top(), leftWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     position.elapsed, labelColour, shadow * 0.7);
    drawShadowedText(painter, QRectF(row.right() - rightWidth, row.top(), rightWidth, row.height()),
                     Qt::AlignRight | Qt::AlignVCenter, position.remaining, labelColour, shadow * 0.7);
    // With both labels at their minimum in a row 300 wide, the track starts at 44 and is 300 - 34
    // - 40 - 20 = 206 wide.
    const QRectF track(row.left() + leftWidth + 10, row.center().y() - 2,
                       std::max(row.width() - leftWidth - rightWidth - 20, 0.0), 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink.trackBase);
    painter.drawRoundedRect(track, 2, 2);
    painter.setBrush(ink.trackFill);
    // The fill is laid over the track from its left end: a fraction of 0.5 covers 103 of 206.
    painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * position.fraction, track.height())), 2, 2);
}

void LockMediaCardView::paintTransport(QPainter& painter, double shadow) {
    const LockInk& ink = LockInk::lightOnDark();
    const std::array<QRectF, 5> slots = slotRects();
    const bool playing = snapshot_.content.state == MediaContent::PlayerState::playing;
    // The three playback buttons are dimmed while a click would do nothing.
    const QColor buttonColour = rowIsUsable() ? ink.primary : withOpacity(ink.primary, 0.55);
    const auto symbolIn = [&](std::size_t slot, const QString& name, double side, const QColor& colour,
                              double shadowFactor) {
        const QPointF centre = slots[slot].center();
        const double scale = buttonScale(slot);
        painter.save();
        // With the origin at the slot's centre, the scale shrinks the circle and the symbol
        // towards that centre; the saved state keeps it from reaching the next slot.
        painter.translate(centre);
        painter.scale(scale, scale);
        if (const double circle = circleOpacity(slot); circle > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(1, 1, 1, float(circle)));
            painter.drawEllipse(QRectF(-buttonSide / 2, -buttonSide / 2, buttonSide, buttonSide));
        }
        const QRectF box(-side / 2, -side / 2, side, side);
        // The shadow is the symbol itself in black, half a point lower, so it has to be drawn
        // first.
        SymbolImage::paint(painter, box.translated(0, 0.5), name,
                           QColor::fromRgbF(0, 0, 0, float(std::clamp(shadow * shadowFactor, 0.0, 1.0))));
        SymbolImage::paint(painter, box, name, colour);
        painter.restore();
    };
    // Without a shuffle state the slot stays blank, and actionOf and slotDescription leave it out
    // as well.
    if (const std::optional<bool>& shuffle = snapshot_.content.shuffleEnabled) {
        symbolIn(0, QStringLiteral("shuffle"), 15, withOpacity(accent(), *shuffle ? 1.0 : 0.6), 0.8);
    }
    symbolIn(1, QStringLiteral("backward.fill"), 17, buttonColour, 1);
    // The mark takes the place of play and pause whichever command is running, since
    // commandRunning looks only at the phase.
    if (progress_.isShown()) {
        const double side = 16;
        paintProgressMark(painter, QRectF(slots[2].center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                          ink.primary, progress_.leadSpoke());
    } else {
        symbolIn(2, playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 22, buttonColour, 1);
    }
    symbolIn(3, QStringLiteral("forward.fill"), 17, buttonColour, 1);
    if (snapshot_.output) {
        symbolIn(outputSlot, QString::fromStdString(snapshot_.output->symbol), 16, withOpacity(accent(), 0.9), 0.8);
    }
}

double LockMediaCardView::circleOpacityFor(ButtonInteraction interaction) {
    // Pressed is tested first because a pressed button is hovered as well.
    if (interaction.pressed) return 0.16;
    return interaction.hovered ? 0.09 : 0;
}

double LockMediaCardView::circleOpacity(std::size_t slot) const {
    // A slot beyond the buttons has no motion of its own, so it gets no circle here and a scale of
    // 1 below.
    return slot < buttons_.size() ? buttons_[slot]->circle.value() : 0;
}

double LockMediaCardView::buttonScale(std::size_t slot) const {
    return slot < buttons_.size() ? buttons_[slot]->scale.value() : 1;
}

bool LockMediaCardView::rowIsUsable() const {
    // The one condition behind hovering, pressing and dimming. A running command blocks the whole
    // row, so a second one cannot be sent from here until it ends.
    return environment_.interaction.value() && !commandRunning();
}

std::optional<HUDActionKind> LockMediaCardView::actionOf(std::size_t slot) const {
    switch (slot) {
    case 0:
        if (snapshot_.content.shuffleEnabled) return HUDActionKind::mediaToggleShuffle();
        return std::nullopt;
    case 1:
        return HUDActionKind::mediaPreviousTrack();
    case 2:
        return HUDActionKind::mediaPlayPause();
    case 3:
        return HUDActionKind::mediaNextTrack();
    default:
        return std::nullopt;
    }
}

std::optional<std::size_t> LockMediaCardView::buttonAt(const QPointF& position) const {
    // An unusable row has no buttons to hit, so it shows no hover either.
    if (!rowIsUsable()) return std::nullopt;
    const std::array<QRectF, 5> slots = slotRects();
    for (std::size_t slot = 0; slot < buttons_.size(); ++slot) {
        const QPointF offset = position - slots[slot].center();
        // Only the circle of radius 22 counts, not the whole slot: an offset of (15, 15) is about
        // 21.2 away and hits, (16, 16) is about 22.6 away and misses.
        const bool onCircle = std::hypot(offset.x(), offset.y()) <= buttonSide / 2;
        if (onCircle && actionOf(slot)) return slot;
    }
    return std::nullopt;
}

void LockMediaCardView::setPointer(std::optional<std::size_t> hovered, std::optional<std::size_t> pressed) {
    // Mouse moves arrive in great number; without this test each one would start the animations
    // again.
    if (hovered == hovered_ && pressed == pressed_) return;
    hovered_ = hovered;
    pressed_ = pressed;
    const ResolvedMotionBehavior motion = environment_.appearance.motionBehavior();
    const MotionAnimation animation = MotionTokens::forBehavior(buttonChange, motion);
    for (std::size_t slot = 0; slot < buttons_.size(); ++slot) {
        // An empty optional equals no slot, so clearing the pointer sends all buttons back to
        // rest.
        const ButtonInteraction interaction{.pressed = pressed_ == slot, .hovered = hovered_ == slot};
        buttons_[slot]->circle.animateTo(circleOpacityFor(interaction), animation);
        buttons_[slot]->scale.animateTo(IslandButtonLook::scale(interaction.pressed, transportPressedScale, motion),
                                        animation);
    }
}

void LockMediaCardView::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<std::size_t> slot = buttonAt(event->position());
    // A press lasts only while the pointer stays on its button. Dragging off drops it, and coming
    // back does not revive it, so the release then does nothing.
    setPointer(slot, pressed_ && pressed_ == slot ? pressed_ : std::nullopt);
}

void LockMediaCardView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setPointer(std::nullopt, std::nullopt);
}

void LockMediaCardView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::optional<std::size_t> slot = buttonAt(event->position());
    // A press beside the buttons clears both, so no older press is left to be completed.
    setPointer(slot, slot);
}

void LockMediaCardView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::optional<std::size_t> slot = buttonAt(event->position());
    // Decided before setPointer clears pressed_. The action is sent last, when the card's own
    // pointer state is already settled, as it may change the command phase and call back into this
    // card.
    const bool released = slot && slot == pressed_;
    setPointer(slot, std::nullopt);
    if (released) pressSlot(*slot);
}

void LockMediaCardView::pressSlot(std::size_t slot) {
    // Tested again here because accessible presses arrive without passing buttonAt.
    if (!rowIsUsable()) return;
    const std::optional<HUDActionKind> action = actionOf(slot);
    // The callback may be empty, and calling an empty std::function would throw.
    if (action && environment_.onTransport) environment_.onTransport(*action);
}

std::optional<LockMediaCardView::SlotDescription> LockMediaCardView::slotDescription(std::size_t slot) const {
    using NimbrelLocalization::text;
    switch (slot) {
    case 0: {
        const std::optional<bool>& shuffle = snapshot_.content.shuffleEnabled;
        // No description means the slot is not shown; the accessible interface then counts as
        // invalid.
        if (!shuffle) return std::nullopt;
        return SlotDescription{.label = text("Shuffle"), .value = text(*shuffle ? "On" : "Off"), .selected = *shuffle};
    }
    case 1:
        return SlotDescription{.label = text("Previous track")};
    case 2:
        // The label names what a press does, not the present state, in step with the painted
        // symbol.
        return SlotDescription{
            .label = text(snapshot_.content.state == MediaContent::PlayerState::playing ? "Pause" : "Play")};
    case 3:
        return SlotDescription{.label = text("Next track")};
    case outputSlot:
        // Follows the same condition as the painting, so an output is announced exactly when its
        // symbol is drawn.
        if (!snapshot_.output) return std::nullopt;
        return SlotDescription{
            .label = localizedFormat("Playing on %@", QString::fromStdString(snapshot_.output->name)),
            .isButton = false};
    default:
        return std::nullopt;
    }
}

}  // namespace nimbrel
