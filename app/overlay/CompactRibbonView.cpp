/*
 * Paints the collapsed island's two wings and keeps them current. Changes from the settings, timer
 * and media, the show event and a periodic timer lead to refresh(), which gathers the inputs, has
 * both wings chosen and passes the changes on to the trailing fade, the artwork and the bars.
 * Painting works from that stored state: it lays the wings out beside the camera housing or at the
 * ends of a capsule, then draws them clipped to their rectangles. Measuring and drawing share
 * fonts, symbol sizes and the fitting scale, so a change on one side must be matched on the other.
 */
#include "app/overlay/CompactRibbonView.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QImage>
#include <QPainter>

#include "app/calendar/CalendarWingDateMark.h"
#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/overlay/CompactRibbonPresentation.h"
#include "app/overlay/IslandViewGathering.h"
#include "app/overlay/WingPainter.h"
#include "app/shell/HUDStore.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerHub.h"
#include "core/display/WindowFrameCalculator.h"

namespace nimbrel {
namespace {

namespace RibbonLook = CompactRibbonPresentation;

// The glyph and badge sizes serve both naturalWidth() and paintWing(), so the width reserved for a
// wing follows the symbol drawn in it.
constexpr double calendarGlyphFontSize = 12;
constexpr double timerGlyphFontSize = 12;
constexpr double meetingGlyphFontSize = 11;
constexpr double badgeFontSize = 8;
constexpr double badgeSpacing = 4;
constexpr double textMinimumScale = 0.7;
constexpr double ribbonArtworkNoteFontSize = 9;
// A new track's artwork fades in over this long at full motion.
constexpr MotionAnimation ribbonArtworkChange = MotionAnimation::easeOut(0.24);

// Used for measuring as well as for drawing; a different font in either place would make the
// capsule's wings too wide or too narrow for their text.
QFont wingFont() {
    return systemFont(RibbonLook::fontSize, QFont::Medium);
}

}  // namespace

CompactRibbonView::CompactRibbonView(const IslandViewEnvironment& environment, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      trailing_(environment.frameClock, IdleWingContent{}),
      nudge_(environment.frameClock, 0),
      artwork_(environment.frameClock),
      bars_(environment.appearance, environment.frameClock, environment.continuousClock) {
    AccessibleActions::describe(
        *this, {.role = [] { return QAccessible::StaticText; }, .value = [this] { return accessibleSummary(); }});
    setAccessibleName(NimbrelLocalization::text("Nimbrel status ribbon"));
    // The animation handlers only ask for a repaint. They do not gather inputs again, since a
    // frame of a fade or a nudge changes how the stored state is drawn and not what it is.
    trailing_.setChangeHandler([this] { update(); });
    nudge_.setChangeHandler([this](double) { update(); });
    artwork_.setChangeHandler([this] { update(); });
    bars_.setRedrawHandler([this] { update(); });
    // Only the interval is set here. showEvent() starts the timer and hideEvent() stops it; it is
    // needed because the date and the meeting's minutes change with time alone, without a
    // notification.
    refreshTimer_.setInterval(RibbonLook::refreshIntervalSeconds * 1000);
    connect(&refreshTimer_, &QTimer::timeout, this, &CompactRibbonView::refresh);
    observations_.push_back(environment_.store.idleContent().addObserver([this](IdleContent) { refresh(); }));
    if (const TimerHub* timer = environment_.timerHub) {
        observations_.push_back(timer->snapshot().addObserver([this](const TimerSnapshot&) { refresh(); }));
        observations_.push_back(timer->remaining().addObserver([this](const std::optional<Duration>&) { refresh(); }));
    }
    if (const MediaHub* media = environment_.mediaHub) {
        observations_.push_back(media->content().addObserver([this](const auto&) { refresh(); }));
        observations_.push_back(media->isSuppressedBySourceApp().addObserver([this](bool) { refresh(); }));
        // The hub writes a new picture before the key of its track: a new track's picture is taken with
        // its key, a new picture of the same track once the hub has finished.
        observations_.push_back(media->artwork().addObserver([this](const auto&) {
            // The queued call runs from the event loop, after the hub's current write has
            // returned. With the view as its context object, Qt drops the call if the view is
            // destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { refresh(); }, Qt::QueuedConnection);
        }));
        observations_.push_back(media->artworkTrackKey().addObserver([this](const auto&) { refresh(); }));
    }
    // Gives the view its first inputs and wings once the handlers are connected, so it has a state
    // to measure and paint before it is shown.
    refresh();
}

void CompactRibbonView::setFrames(const HUDFrames& frames) {
    if (frames == frames_) return;
    frames_ = frames;
    // sizeHint() is derived from the frames, so the layout has to be told as well; a repaint alone
    // would keep the old size.
    updateGeometry();
    update();
}

void CompactRibbonView::setSkipNudge(double direction) {
    const bool full = environment_.appearance.motionBehavior() == ResolvedMotionBehavior::full;
    // The direction is itself the target offset: paintWing() moves the artwork sideways by this
    // value, so 1 shifts it one point to the right and 0 brings it back. With any motion behaviour
    // other than full the target is 0 at once, which also clears a shift left from before.
    nudge_.animateTo(full ? direction : 0, full ? MotionTokens::press() : MotionAnimation::none());
}

void CompactRibbonView::refresh() {
    // The order matters: the wings are chosen from the inputs stored here, and the bars are
    // updated only after the trailing wing has changed, because updateBars() looks at both its
    // current and its previous content.
    inputs_ = IslandViewGathering::compactRibbonInputs(environment_);
    leading_ = RibbonLook::leadingWing(inputs_);
    const ResolvedMotionBehavior motion = environment_.appearance.motionBehavior();
    const IdleWingContent trailing = RibbonLook::trailingWing(inputs_);
    // Refreshes also come from the periodic timer and from each change of the remaining time.
    // Starting a change only for different content keeps those from restarting a fade that is
    // under way.
    if (trailing != trailing_.current()) {
        trailing_.change(
            trailing, MotionTokens::forBehavior(MotionAnimation::easeOut(RibbonLook::trailingWingFadeSeconds), motion));
    }
    artwork_.show(restingArtworkPicture(inputs_.artwork), inputs_.artworkTrackKey,
                  MotionTokens::forBehavior(ribbonArtworkChange, motion));
    updateBars();
    const QString summary = RibbonLook::accessibilitySummary(inputs_);
    // Assistive technologies are notified only when the words differ, so a refresh that changes
    // nothing spoken stays silent. The event can live on the stack because updateAccessibility()
    // does not take ownership of it.
    if (summary != summary_) {
        summary_ = summary;
        QAccessibleValueChangeEvent event(this, summary_);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

QSize CompactRibbonView::sizeHint() const {
    const Rect compact = WindowFrameCalculator::topLeftLocalRect(frames_.compact, frames_.panel);
    // Negative sizes are raised to 0, and toSize() rounds to the nearest whole number, so a ribbon
    // 26.4 tall asks for 26.
    return QSizeF(std::max(0.0, compact.width), std::max(0.0, RibbonLook::height(frames_))).toSize();
}

void CompactRibbonView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer stood still while the view was hidden, so the date and the minutes may be out of
    // date. This also tells the bars that the view is visible now.
    refresh();
    refreshTimer_.start();
}

void CompactRibbonView::hideEvent(QHideEvent* event) {
    refreshTimer_.stop();
    QWidget::hideEvent(event);
    // When the application hides the widget, Qt has already cleared isVisible() by the time this
    // event arrives, so the call reports the bars as not shown.
    updateBars();
}

bool CompactRibbonView::mediaIsPlaying() const {
    return inputs_.media && inputs_.media->state == MediaContent::PlayerState::playing;
}

void CompactRibbonView::updateBars() {
    const auto showsBars = [](const IdleWingContent& wing) { return wing.kind == IdleWingContent::Case::playingBars; };
    // The outgoing trailing wing counts too, since paintEvent() still draws it during the
    // cross-fade and its bars would otherwise be treated as hidden.
    const bool shown = showsBars(leading_) || showsBars(trailing_.current()) ||
                       (trailing_.previous() && showsBars(*trailing_.previous()));
    // Visibility and playback are passed separately because a wing can show the bars while the
    // player is not playing.
    bars_.update(isVisible() && shown, mediaIsPlaying());
}

// The width a wing would like, which the capsule layout may cut. Beside a housing the rectangles
// come from the metrics instead, and there only the badged timer text still uses this width, to
// centre itself.
double CompactRibbonView::naturalWidth(const IdleWingContent& wing) const {
    switch (wing.kind) {
    case IdleWingContent::Case::none:
        return 0;
    case IdleWingContent::Case::artwork:
        return WingPainter::artworkSide;
    case IdleWingContent::Case::playingBars:
        return WingPainter::playingBarsWidth();
    case IdleWingContent::Case::calendarDate: {
        // The width shrinks by the same factor as the height: a date 30 wide with ink 33 tall in a
        // ribbon 26 tall is scaled by 22 / 33 and takes 20. The ribbon's height stands in for the
        // wing's, because the wing's rectangle depends on this result.
        const CalendarTileContent date = CalendarTilePresentation::content(inputs_.now);
        return CalendarWingDateMark::naturalSize(date).width() *
               RibbonLook::fittingScale(dateInk(date).height(), RibbonLook::height(frames_));
    }
    case IdleWingContent::Case::calendarGlyph:
        return SymbolImage::side(calendarGlyphFontSize);
    case IdleWingContent::Case::timerGlyph:
        return SymbolImage::side(timerGlyphFontSize);
    case IdleWingContent::Case::meetingGlyph:
        return SymbolImage::side(meetingGlyphFontSize);
    case IdleWingContent::Case::timerText: {
        // paintWing() takes off the same symbol side and spacing again to place the text; the two
        // must stay equal.
        const double badge = wing.meetingBadge ? SymbolImage::side(badgeFontSize) + badgeSpacing : 0;
        return badge + WingPainter::textWidth(RibbonLook::timerText(inputs_), wingFont());
    }
    case IdleWingContent::Case::meetingStatus:
        return WingPainter::textWidth(RibbonLook::meetingStatusText(inputs_), wingFont());
    }
    return 0;
}

void CompactRibbonView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The widget can be lower than the ribbon, if only through the rounding in sizeHint(), and the
    // content is centred in what is really there.
    const double height = std::min(RibbonLook::height(frames_), static_cast<double>(this->height()));
    const std::optional<NotchWingLayout::Metrics> metrics = RibbonLook::notchedMetrics(frames_);
    // The capsule: each wing as wide as it needs at its end, with at least the gap between them.
    const double inner = std::max(0.0, width() - 2 * RibbonLook::capsuleSidePadding);
    // Takes the wing as an argument because a cross-fade needs one rectangle for the old content
    // and one for the new. Beside a housing both get the same one; in the capsule each is as wide
    // as its own content.
    const auto trailingRect = [&](const IdleWingContent& wing) {
        if (metrics) {
            return QRectF(metrics->trailing.x, metrics->trailing.y, metrics->trailing.width, metrics->trailing.height);
        }
        const double trailingWidth = std::min(inner, naturalWidth(wing));
        // Aligned to the right end: in a view 200 wide the inner width is 172, so a wing 40 wide
        // starts at 146 and ends at 186, 14 short of the edge.
        return QRectF(RibbonLook::capsuleSidePadding + inner - trailingWidth, 0, trailingWidth, height);
    };
    const QRectF trailing = trailingRect(trailing_.current());
    QRectF leading;
    if (metrics) {
        leading = QRectF(metrics->leading.x, metrics->leading.y, metrics->leading.width, metrics->leading.height);
    } else {
        // The trailing wing has the first claim on the width and the leading one gets what is
        // left. With 172 inside and 150 taken by the trailing wing, 14 remain after the gap; below
        // zero the leading wing gets no width.
        const double leadingWidth =
            std::min(naturalWidth(leading_), std::max(0.0, inner - trailing.width() - RibbonLook::capsuleMinimumGap));
        leading = QRectF(RibbonLook::capsuleSidePadding, 0, leadingWidth, height);
    }
    painter.save();
    // The clip keeps artwork moved by the nudge from spilling out of its wing. Saving and
    // restoring around each wing confines the clip and the opacity to it.
    painter.setClipRect(leading);
    paintWing(painter, leading_, leading);
    painter.restore();
    // A changed trailing wing cross-fades: the old one out as the new one comes in.
    const double arriving = std::clamp(trailing_.progress(), 0.0, 1.0);
    if (const std::optional<IdleWingContent>& leaving = trailing_.previous()) {
        const QRectF rect = trailingRect(*leaving);
        painter.save();
        painter.setClipRect(rect);
        // The two opacities add up to 1: a quarter of the way through, the old content is at 0.75
        // and the new at 0.25.
        painter.setOpacity(1 - arriving);
        paintWing(painter, *leaving, rect);
        painter.restore();
    }
    painter.save();
    painter.setClipRect(trailing);
    painter.setOpacity(arriving);
    paintWing(painter, trailing_.current(), trailing);
    painter.restore();
}

QRectF CompactRibbonView::dateInk(const CalendarTileContent& date) const {
    // One measurement is kept, for the last date asked about. Both the width and the painting need
    // it, and without the cache each repaint would draw and scan an image again.
    if (measuredDate_ && measuredDate_->first == date) return measuredDate_->second;
    const QSizeF natural = CalendarWingDateMark::naturalSize(date);
    // Rounded up so a last fraction of a pixel still has a row and a column to be drawn in.
    QImage drawn(QSize(static_cast<int>(std::ceil(natural.width())), static_cast<int>(std::ceil(natural.height()))),
                 QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // rows are read.
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        CalendarWingDateMark::paint(painter, QRectF(QPointF(0, 0), natural), date);
    }
    // These start values describe an empty range, with the bottom above the top; it stays that way
    // if no pixel is painted.
    int top = drawn.height();
    int bottom = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        // The cast relies on the image format chosen above, which stores one 32-bit value per
        // pixel.
        const auto* const row = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        if (std::any_of(row, row + drawn.width(), [](QRgb pixel) { return qAlpha(pixel) > 0; })) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    // Both rows are included: ink in rows 5 to 20 gives a top of 5 and a height of 16. Without ink
    // the whole natural box is used. Only the height is trimmed; the width stays the natural one.
    const QRectF ink = bottom < top ? QRectF(QPointF(0, 0), natural)
                                    : QRectF(0, top, natural.width(), bottom - top + 1);
    measuredDate_.emplace(date, ink);
    return ink;
}

void CompactRibbonView::paintDate(QPainter& painter, const QRectF& rect) {
    // The date's ink, not its lines' boxes, is centred in the wing, within the content inset.
    const CalendarTileContent date = CalendarTilePresentation::content(inputs_.now);
    const QRectF ink = dateInk(date);
    const double scale = RibbonLook::fittingScale(ink.height(), rect.height());
    painter.save();
    // Painter transforms act on the drawing in reverse order: the ink's centre is moved to the
    // origin, scaled there, and then moved to the wing's centre. Scaling before centring would
    // push the date off centre.
    painter.translate(rect.center());
    painter.scale(scale, scale);
    painter.translate(-ink.center());
    CalendarWingDateMark::paint(painter, QRectF(QPointF(0, 0), CalendarWingDateMark::naturalSize(date)), date);
    painter.restore();
}

void CompactRibbonView::paintWing(QPainter& painter, const IdleWingContent& wing, const QRectF& rect) {
    switch (wing.kind) {
    case IdleWingContent::Case::none:
        return;
    case IdleWingContent::Case::artwork:
        // Only the artwork's rectangle is moved by the nudge; the clip set by paintEvent() stays
        // in place.
        WingPainter::paintArtwork(painter, rect.translated(nudge_.value(), 0), artwork_.picture(),
                                  ribbonArtworkNoteFontSize);
        return;
    case IdleWingContent::Case::playingBars:
        WingPainter::paintPlayingBars(painter, rect, bars_);
        return;
    case IdleWingContent::Case::calendarDate:
        paintDate(painter, rect);
        return;
    case IdleWingContent::Case::calendarGlyph:
        WingPainter::paintSymbol(painter, rect, QStringLiteral("calendar"), DesignTokens::textSecondary,
                                 calendarGlyphFontSize);
        return;
    case IdleWingContent::Case::timerGlyph:
        WingPainter::paintSymbol(painter, rect, QStringLiteral("timer"), DesignTokens::tintTimer, timerGlyphFontSize);
        return;
    case IdleWingContent::Case::meetingGlyph:
        WingPainter::paintSymbol(painter, rect, QStringLiteral("video.fill"), DesignTokens::tintTimer,
                                 meetingGlyphFontSize);
        return;
    case IdleWingContent::Case::timerText: {
        QRectF text = rect;
        if (wing.meetingBadge) {
            const double side = SymbolImage::side(badgeFontSize);
            // Badge and text are centred as one group. In a wing 80 wide, a badge 10 wide and a
            // text of 30 make 44 with the spacing, so the badge starts at 18 and the text at 32.
            const double width = std::min(rect.width(), naturalWidth(wing));
            const double left = rect.center().x() - width / 2;
            WingPainter::paintSymbol(painter, QRectF(left, rect.top(), side, rect.height()),
                                     QStringLiteral("video.fill"), DesignTokens::tintTimer, badgeFontSize);
            // setLeft() keeps the right edge and so changes the width, which is why the width is
            // set after it. In a wing too narrow for the badge and spacing the text gets width 0,
            // not a negative one.
            text.setLeft(left + side + badgeSpacing);
            text.setWidth(std::max(0.0, width - side - badgeSpacing));
        }
        WingPainter::paintFittedText(painter, text, RibbonLook::timerText(inputs_), wingFont(), DesignTokens::tintTimer,
                                     textMinimumScale);
        return;
    }
    case IdleWingContent::Case::meetingStatus:
        WingPainter::paintFittedText(painter, rect, RibbonLook::meetingStatusText(inputs_), wingFont(),
                                     DesignTokens::tintTimer, textMinimumScale);
        return;
    }
}

}  // namespace nimbrel
