/*
 * Draws a calendar glance as a widget and keeps it in step with its inputs. The setters and the
 * calendar preferences lead to `refresh`, which decides the content anew and, when it differs,
 * stores it, rebuilds the Join button if its link changed, and asks for new geometry and a
 * repaint. `layout` turns the stored content, the fonts and a width into rectangles; the size
 * hints, the painting and the button's placement all take their numbers from it, so they agree.
 * The Join button is a real child widget, while the rest is painted.
 */
#include "app/calendar/CalendarGlanceView.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/calendar/CalendarWingDateMark.h"
#include "app/calendar/CurrentCalendar.h"
#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/IslandPillButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/shell/ActionDispatcher.h"

namespace nimbrel {
namespace {

using NimbrelLocalization::text;

const QString detailSeparator = QStringLiteral("\u00B7");

QFont tracked(QFont font, double tracking) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

// Rounds up, so a text measured at 61.2 gets 62 pixels and is not cut for want of a fraction.
QSize ceiled(const QSizeF& size) {
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

// The tile, the wing and the next-day column read as one element; the card holds its Join button.
bool isCard(const CalendarGlanceView& glance) {
    return std::holds_alternative<CalendarGlanceVariant::Card>(glance.variant().value);
}

}  // namespace

// A fresh set is made for each layout and each paint, so measuring and drawing follow the current
// appearance. The wing caption is the exception to scaling, as the wing has a fixed height.
CalendarGlanceView::Fonts::Fonts(const AppearanceModel& appearance)
    : weekday(tracked(scaledFont(appearance, 10.5, QFont::Bold), 0.5)),
      day(scaledFont(appearance, 30, QFont::DemiBold, FontDesign::rounded)),
      nextDayLabel(tracked(scaledFont(appearance, 10.5, QFont::DemiBold), 0.3)),
      chip(scaledFont(appearance, 10.5, QFont::Medium)),
      heroTitle(scaledFont(appearance, 15, QFont::DemiBold)),
      detail(scaledFont(appearance, 10.5, QFont::Medium)),
      suffix(scaledFont(appearance, 10, QFont::Medium)),
      emptyTitle(scaledFont(appearance, 15, QFont::DemiBold)),
      emptyDetail(scaledFont(appearance, 11.5, QFont::Normal)),
      wingCaption(systemFont(CalendarGlanceMetrics::wingCaptionFontSize, QFont::Medium)) {}

// Where each part of the content goes at one width, the widget's top-left corner as origin.
struct CalendarGlanceView::Layout {
    CalendarGlanceLengths lengths;
    QRectF dateBlock{};
    QRectF nextDay{};
    // The title's width after its cap. It is kept here so that painting rebuilds the chip at the
    // width the column was measured with.
    double chipTextWidth = 0;
    QRectF hero{};
    QRectF heroTitle{};
    QRectF joinButton{};
    QRectF heroDetail{};
    QRectF heroSuffix{};
    QRectF emptyState{};
    QRectF wingMark{};
    QRectF wingCaption{};
    // The size the content asks for with nothing cut. It must not depend on the width passed to
    // `layout`, because `sizeHint` reads it from a layout at width 0.
    QSizeF natural{};
};

CalendarGlanceView::CalendarGlanceView(const CalendarGlanceEnvironment& environment, CalendarGlanceVariant variant,
                                       Date date, CalendarContentList events,
                                       std::optional<CalendarContent> upcomingEvent, std::optional<QString> wingCaption,
                                       QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      inputs_{.variant = std::move(variant),
              .date = date,
              .events = std::move(events),
              .upcomingEvent = std::move(upcomingEvent),
              .wingCaption = std::move(wingCaption)} {
    // The functions read the current variant and content when called, so their answers follow a
    // later `setVariant` or `refresh`.
    AccessibleActions::describe(
        *this, {.role = [this] { return isCard(*this) ? QAccessible::Grouping : QAccessible::StaticText; },
                .value = [this] { return content().accessibleValue; },
                .readsChildren = [this] { return isCard(*this); }});
    const bool nextDayColumn = std::holds_alternative<CalendarGlanceVariant::NextDay>(inputs_.variant.value);
    setAccessibleName(text(nextDayColumn ? "Next event" : "Calendar"));
    // The card takes whatever width it is offered, as its next-day column and Join button sit at
    // the right edge. The height is fixed in every layout.
    setSizePolicy(std::holds_alternative<CalendarGlanceVariant::Card>(inputs_.variant.value) ? QSizePolicy::Expanding
                                                                                             : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
    // A new scale leaves the content equal, so `refresh` would return early; the work is done
    // directly instead. The button comes first because the geometry is measured from its size
    // hint.
    observations_.push_back(environment_.appearance.sizeScale().addObserver([this](double) {
        rebuildJoinButton();
        updateGeometry();
        update();
    }));
    // Preferences may be absent: the inputs then keep their defaults, with calendar colours and
    // event dots both on.
    if (const HUDPreferencesModel* preferences = environment_.preferences) {
        observations_.push_back(preferences->calendar().addObserver([this](const auto&) { refresh(); }));
    }
    refresh();
}

CalendarGlanceView::~CalendarGlanceView() = default;

void CalendarGlanceView::setDate(Date date) {
    inputs_.date = date;
    refresh();
}

void CalendarGlanceView::setVariant(CalendarGlanceVariant variant) {
    inputs_.variant = std::move(variant);
    refresh();
}

// Both values are replaced before the one `refresh`, so no content is decided from new events
// beside an old upcoming event.
void CalendarGlanceView::setEvents(CalendarContentList events, std::optional<CalendarContent> upcomingEvent) {
    inputs_.events = std::move(events);
    inputs_.upcomingEvent = std::move(upcomingEvent);
    refresh();
}

// Brings the stored content up to date with the inputs and preferences. An equal result ends it
// early, with no repaint and no accessibility event, so calling it again without a change costs
// only the decision.
void CalendarGlanceView::refresh() {
    if (const HUDPreferencesModel* preferences = environment_.preferences) {
        const CalendarActivitySettings settings = preferences->calendar().value();
        inputs_.useCalendarColor = settings.useCalendarColor;
        inputs_.showEventIndicators = settings.showEventIndicators;
    }
    // Owned here until the decision is made, since `content` receives a bare pointer.
    const std::unique_ptr<icu::Calendar> calendar = currentCalendar();
    CalendarGlanceContent next = CalendarGlanceLook::content(inputs_, calendar.get());
    // `decided_` lets the first pass through whatever it yields, as `content_` then holds nothing
    // that was decided.
    if (decided_ && next == content_) return;
    // Both comparisons need the old content, so they come before it is replaced.
    const bool valueChanged = next.accessibleValue != content_.accessibleValue;
    // Compares links, not whole heroes: when "in 5 min" becomes "in 4 min" the button stays, and a
    // press on it is not interrupted. A missing hero counts as having no link.
    const bool joinChanged = !decided_ || (next.hero ? next.hero->joinURLString : std::nullopt) !=
                                              (content_.hero ? content_.hero->joinURLString : std::nullopt);
    content_ = std::move(next);
    decided_ = true;
    // Runs after `content_` is replaced, because it reads the link from there, and before
    // `updateGeometry`, because the size hint measures the button.
    if (joinChanged) rebuildJoinButton();
    updateGeometry();
    update();
    if (valueChanged) {
        // Sent last, so an assistive client that asks back finds the new content in place.
        QAccessibleValueChangeEvent event(this, content_.accessibleValue);
        QAccessible::updateAccessibility(&event);
    }
}

void CalendarGlanceView::rebuildJoinButton() {
    if (joinButton_ != nullptr) {
        // The button being pressed may be the one that goes: delete it once its click is over.
        joinButton_->hide();
        joinButton_->deleteLater();
        // Deletion waits for the event loop, but `layout` tests this pointer: clearing it now
        // gives the title its room back at once and leaves no dangling pointer.
        joinButton_ = nullptr;
    }
    const bool joins = content_.hero && content_.hero->joinURLString;
    // Without a dispatcher or frames there is no button, and `layout` then reserves no room for
    // one.
    if (!joins || environment_.dispatcher == nullptr || environment_.frames == nullptr) return;
    joinButton_ = new IslandPillButton(environment_.appearance, *environment_.frames, text("Join"),
                                       QStringLiteral("video.fill"), true, false, this);
    // The link is captured by value, as `content_` may be replaced while the button lives. A
    // different link makes a new button, so the captured one stays current.
    connect(joinButton_, &QAbstractButton::clicked, this, [this, url = *content_.hero->joinURLString] {
        environment_.dispatcher->perform({"calendar.join", HUDActionKind::joinMeeting(url), true});
    });
    // `joinButton_` must already be set here, as `layout` takes the button's size from it.
    joinButton_->setGeometry(layout(width()).joinButton.toAlignedRect());
    // Needed because a child added to a parent that is already visible stays hidden until shown.
    joinButton_->show();
}

// Works from top to bottom: the header with date block and next-day column, then the hero or the
// empty state below it. The wing is laid out on its own. Lengths and fonts are read anew, so
// nothing here can go stale.
CalendarGlanceView::Layout CalendarGlanceView::layout(double width) const {
    const Fonts fonts(environment_.appearance);
    Layout at{.lengths = CalendarGlanceMetrics::lengths(environment_.appearance.sizeScale().value())};
    const CalendarGlanceLengths& l = at.lengths;
    double headerHeight = 0;
    double naturalWidth = 0;
    if (const std::optional<CalendarDateBlockContent>& block = content_.dateBlock) {
        const QFontMetricsF weekday(fonts.weekday);
        const QFontMetricsF day(fonts.day);
        // Three dots at scale 1 take 3 × 4 + 2 × 3 = 18. The empty case is split off because
        // `size() - 1` is unsigned and would wrap to a huge number.
        const double dots =
            block->dots.empty() ? 0 : block->dots.size() * l.dotDiameter + (block->dots.size() - 1) * l.dotSpacing;
        // The dot row adds height only when there are dots: 3 + 4 = 7 at scale 1.
        const double height = weekday.height() + l.dateBlockSpacing + day.height() +
                              (block->dots.empty() ? 0 : l.dotSpacing + l.dotDiameter);
        at.dateBlock = QRectF(0, 0,
                              std::max({weekday.horizontalAdvance(block->date.weekday),
                                        day.horizontalAdvance(block->date.dayOfMonth), dots}),
                              height);
        headerHeight = height;
        naturalWidth = at.dateBlock.width();
    }
    if (const std::optional<CalendarNextDayContent>& nextDay = content_.nextDay) {
        const QFontMetricsF label(fonts.nextDayLabel);
        const QFontMetricsF chip(fonts.chip);
        // At scale 1 a title 150 wide is held to 112 and gets an ellipsis when painted; a shorter
        // one makes a narrower chip.
        at.chipTextWidth = std::min(chip.horizontalAdvance(nextDay->title), l.chipTitleMaximumWidth);
        const double chipWidth = 2 * l.chipHorizontalPadding + l.chipDotDiameter + l.chipSpacing + at.chipTextWidth;
        const double chipHeight = 2 * l.chipVerticalPadding + std::max(chip.height(), l.chipDotDiameter);
        const double columnWidth = std::max(label.horizontalAdvance(nextDay->dayLabel), chipWidth);
        const double columnHeight = label.height() + l.nextDaySpacing + chipHeight;
        // The least left edge beside a date block: its width plus 12 + 8 + 12 at scale 1, so 72
        // for a block 40 wide. Alone, the column may start at 0.
        const double gap = content_.dateBlock ? at.dateBlock.width() + l.headerSpacing + l.headerGap + l.headerSpacing
                                              : 0;
        // Set against the right edge, but never closer to the date block than the gap: with a gap
        // of 72 and a column of 135, a width of 300 puts it at 165, and a width of 180 at 72.
        at.nextDay = QRectF(std::max(gap, width - columnWidth), 0, columnWidth, columnHeight);
        headerHeight = std::max(headerHeight, columnHeight);
        // Assigned rather than added, since the gap already includes the date block's width.
        naturalWidth = gap + columnWidth;
    }
    double bottom = headerHeight;
    if (content_.hero) {
        const QFontMetricsF title(fonts.heroTitle);
        const QFontMetricsF detail(fonts.detail);
        // A default QSize is -1 by -1. The maximum below then keeps the title's height, the room
        // for the button is tested on the pointer, and `joinButton` is read only where a button
        // exists.
        const QSize button = joinButton_ != nullptr ? joinButton_->sizeHint() : QSize();
        const double top = bottom + l.cardSpacing;
        const double titleHeight = std::max(title.height(), static_cast<double>(button.height()));
        const double left = l.heroLeadingPadding;
        const double buttonRoom = joinButton_ != nullptr ? l.heroTitleGap + l.heroTitleSpacing + button.width() : 0;
        // Held at 0 because `sizeHint` lays out at width 0, where the subtraction goes negative.
        at.heroTitle = QRectF(left, top, std::max(0.0, width - left - buttonRoom), titleHeight);
        at.joinButton =
            QRectF(width - button.width(), top + (titleHeight - button.height()) / 2, button.width(), button.height());
        at.heroDetail = QRectF(left, top + titleHeight + l.heroSpacing, std::max(0.0, width - left), detail.height());
        bottom = at.heroDetail.bottom();
        if (!content_.hero->remainingSuffix.isEmpty()) {
            const double height = QFontMetricsF(fonts.suffix).height();
            at.heroSuffix = QRectF(left, bottom + l.heroSpacing, std::max(0.0, width - left), height);
            bottom = at.heroSuffix.bottom();
        }
        // Covers all the hero's lines, so the accent bar drawn from it grows with the suffix line.
        at.hero = QRectF(0, top, width, bottom - top);
        naturalWidth = std::max(naturalWidth, left + title.horizontalAdvance(content_.hero->title) + buttonRoom);
    } else if (content_.showsEmptyState) {
        const QFontMetricsF title(fonts.emptyTitle);
        const QFontMetricsF detail(fonts.emptyDetail);
        const double top = bottom + l.cardSpacing;
        at.emptyState = QRectF(0, top, width, title.height() + l.emptyStateSpacing + detail.height());
        bottom = at.emptyState.bottom();
        naturalWidth = std::max({naturalWidth, title.horizontalAdvance(text("No events today")),
                                 detail.horizontalAdvance(text("Your day is clear"))});
    }
    // The wing comes without the other parts, so its width and fixed height replace the totals
    // instead of joining them.
    if (const std::optional<CalendarTileContent>& wing = content_.wingDate) {
        const QSizeF mark = CalendarWingDateMark::naturalSize(*wing);
        at.wingMark = QRectF(0, 0, mark.width(), CalendarGlanceMetrics::wingHeight);
        double right = mark.width();
        if (content_.wingCaption) {
            const double captionWidth = QFontMetricsF(fonts.wingCaption).horizontalAdvance(*content_.wingCaption);
            const double left = right + CalendarGlanceMetrics::wingSpacing;
            // The rectangle is limited to the width at hand, while `right` takes the full caption.
            // With a mark of 20 and a caption of 50, the natural width is 76; at a width of 60 the
            // caption gets 34.
            at.wingCaption =
                QRectF(left, 0, std::max(0.0, std::min(captionWidth, width - left)), CalendarGlanceMetrics::wingHeight);
            right = left + captionWidth;
        }
        naturalWidth = right;
        bottom = CalendarGlanceMetrics::wingHeight;
    }
    at.natural = QSizeF(naturalWidth, bottom);
    return at;
}

// The hero title as cut to the room that the current width leaves beside the Join button; whole
// when it fits, empty without a hero.
QString CalendarGlanceView::shownHeroTitle() const {
    if (!content_.hero) return {};
    return QFontMetricsF(Fonts(environment_.appearance).heroTitle)
        .elidedText(content_.hero->title, Qt::ElideRight, layout(width()).heroTitle.width());
}

QSize CalendarGlanceView::sizeHint() const {
    return ceiled(layout(0).natural);
}

QSize CalendarGlanceView::minimumSizeHint() const {
    const QSize natural = sizeHint();
    // The card gives way in width (its titles are cut); every other layout keeps its natural size.
    if (std::holds_alternative<CalendarGlanceVariant::Card>(inputs_.variant.value)) {
        // Narrowing cuts the titles instead of wrapping them, so the height stays natural while
        // the width may fall to the date block's.
        return {ceiled(layout(0).dateBlock.size()).width(), natural.height()};
    }
    return natural;
}

void CalendarGlanceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The button is placed by hand, not by a Qt layout, so its right-aligned position must be set
    // again for each new width.
    if (joinButton_ != nullptr) joinButton_->setGeometry(layout(width()).joinButton.toAlignedRect());
}

void CalendarGlanceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The key gathers the content, fonts and scale the drawing is made from; a new input to
    // `paintGlance` belongs in it too. The callback draws on the painter it is handed, which need
    // not be the one made above.
    const PictureKey key{content_, Fonts(environment_.appearance), environment_.appearance.sizeScale().value()};
    picture_.draw(painter, rect(), key, [&](QPainter& on) { paintGlance(on, key.fonts); });
}

void CalendarGlanceView::paintGlance(QPainter& painter, const Fonts& fonts) const {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const Layout at = layout(width());
    const CalendarGlanceLengths& l = at.lengths;
    const auto line = [&](const QRectF& rect, const QFont& font, const RGBAColor& color, const QString& shown,
                          Qt::Alignment alignment = Qt::AlignLeft) {
        painter.setFont(font);
        painter.setPen(toQColor(color));
        // Many rectangles were measured from the very text they hold; the extra half pixel keeps a
        // rounding difference from putting an ellipsis on text that fits.
        painter.drawText(rect, alignment | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(shown, Qt::ElideRight, rect.width() + 0.5));
    };
    const auto dot = [&](const QPointF& centre, double diameter, const RGBAColor& color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(color));
        painter.drawEllipse(centre, diameter / 2, diameter / 2);
    };
    if (const std::optional<CalendarDateBlockContent>& block = content_.dateBlock) {
        // Measured with the same fonts as in `layout`, so each line lands in the space reserved
        // for it.
        const double weekdayHeight = QFontMetricsF(fonts.weekday).height();
        const double dayHeight = QFontMetricsF(fonts.day).height();
        const QRectF& area = at.dateBlock;
        line(QRectF(area.left(), area.top(), area.width(), weekdayHeight), fonts.weekday,
             CalendarGlanceMetrics::weekdayTint, block->date.weekday);
        line(QRectF(area.left(), area.top() + weekdayHeight + l.dateBlockSpacing, area.width(), dayHeight), fonts.day,
             DesignTokens::textPrimary, block->date.dayOfMonth);
        const double dotsWidth = block->dots.size() * l.dotDiameter +
                                 (block->dots.empty() ? 0 : (block->dots.size() - 1) * l.dotSpacing);
        // The centre of the first dot, with the row centred under the date: in a block 40 wide,
        // three dots at scale 1 have their centres at 13, 20 and 27.
        double x = area.center().x() - dotsWidth / 2 + l.dotDiameter / 2;
        const double y = area.bottom() - l.dotDiameter / 2;
        for (const CalendarDot& shown : block->dots) {
            dot(QPointF(x, y), l.dotDiameter, shown.color);
            x += l.dotDiameter + l.dotSpacing;
        }
    }
    if (const std::optional<CalendarNextDayContent>& nextDay = content_.nextDay) {
        const QRectF& area = at.nextDay;
        const double labelHeight = QFontMetricsF(fonts.nextDayLabel).height();
        line(QRectF(area.left(), area.top(), area.width(), labelHeight), fonts.nextDayLabel,
             DesignTokens::textSecondary, nextDay->dayLabel, Qt::AlignRight);
        // Must stay the same sum as in `layout`. The column may be wider than the chip when the
        // day label is longer, so the chip is set from the right edge, in line with the label.
        const double chipWidth = 2 * l.chipHorizontalPadding + l.chipDotDiameter + l.chipSpacing + at.chipTextWidth;
        const QRectF chip(area.right() - chipWidth, area.top() + labelHeight + l.nextDaySpacing, chipWidth,
                          area.bottom() - (area.top() + labelHeight + l.nextDaySpacing));
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(nextDay->color.withOpacity(CalendarGlanceMetrics::chipFillOpacity)));
        painter.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
        dot(QPointF(chip.left() + l.chipHorizontalPadding + l.chipDotDiameter / 2, chip.center().y()),
            l.chipDotDiameter, nextDay->color);
        const double textLeft = chip.left() + l.chipHorizontalPadding + l.chipDotDiameter + l.chipSpacing;
        line(QRectF(textLeft, chip.top(), at.chipTextWidth, chip.height()), fonts.chip, nextDay->color, nextDay->title);
    }
    if (const std::optional<CalendarHeroContent>& hero = content_.hero) {
        // The bar lies inside the hero's leading padding: at scale 1 it takes 3 of the 13, leaving
        // 10 before the text.
        const QRectF bar(at.hero.left(), at.hero.top(), l.accentBarWidth, at.hero.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(hero->color));
        painter.drawRoundedRect(bar, bar.width() / 2, bar.width() / 2);
        line(at.heroTitle, fonts.heroTitle, DesignTokens::textPrimary, hero->title);
        const QFontMetricsF detail(fonts.detail);
        QRectF part = at.heroDetail;
        for (const auto& [shown, color] :
             {std::pair{hero->range, DesignTokens::textSecondary},
              std::pair{detailSeparator, DesignTokens::textTertiary}, std::pair{hero->relative, hero->color}}) {
            line(part, fonts.detail, color, shown);
            // Moves the left edge past the text just drawn: a range 80 wide starting at 13 puts
            // the separator at 98 at scale 1. The minimum keeps the rectangle from turning
            // negative when the line runs out of room.
            part.setLeft(std::min(part.right(), part.left() + detail.horizontalAdvance(shown) + l.heroDetailSpacing));
        }
        if (!hero->remainingSuffix.isEmpty()) {
            line(at.heroSuffix, fonts.suffix, DesignTokens::textTertiary, hero->remainingSuffix);
        }
    }
    if (content_.showsEmptyState) {
        const double titleHeight = QFontMetricsF(fonts.emptyTitle).height();
        const QRectF& area = at.emptyState;
        line(QRectF(area.left(), area.top(), area.width(), titleHeight), fonts.emptyTitle, DesignTokens::textPrimary,
             text("No events today"));
        line(QRectF(area.left(), area.top() + titleHeight + l.emptyStateSpacing, area.width(),
                    area.height() - titleHeight - l.emptyStateSpacing),
             fonts.emptyDetail, DesignTokens::textSecondary, text("Your day is clear"));
    }
    if (const std::optional<CalendarTileContent>& wing = content_.wingDate) {
        CalendarWingDateMark::paint(painter, at.wingMark, *wing);
        if (content_.wingCaption) {
            // The caption shrinks to 0.7 of its size before it is cut.
            const QFont font = shrunkToFit(fonts.wingCaption, *content_.wingCaption, at.wingCaption.width(),
                                           CalendarGlanceMetrics::wingCaptionMinimumScale);
            // At 0.7 a caption 100 wide still needs 70, so in a space of 48 it is also cut with an
            // ellipsis here.
            line(at.wingCaption, font, DesignTokens::textSecondary, *content_.wingCaption);
        }
    }
}

}  // namespace nimbrel
