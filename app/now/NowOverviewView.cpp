/*
 * Shows the overview page as widgets built from one decided content value, and replaces them all
 * when that value changes. Changes in the hubs and a periodic tick lead to refresh, which decides
 * the content again and compares it with `shown_`; a difference leads to rebuild, which stores the
 * new content and makes the header, calendar, music and links parts from it. The size scale and
 * accent colour go straight to rebuild. Clicks leave through the navigation model or the
 * dispatcher, and the page itself changes only when the observed state does.
 */
#include "app/now/NowOverviewView.h"

#include <cmath>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/calendar/CurrentCalendar.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/IslandPillButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/PeriodicTickSource.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"
#include "app/now/HorizontalFirstChoiceView.h"
#include "app/now/NowCalendarLoadingView.h"
#include "app/now/NowDestinationButton.h"
#include "app/now/NowEventHeroButton.h"
#include "app/now/NowOverviewGathering.h"
#include "app/now/OverviewRuleView.h"
#include "app/now/OverviewTextView.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shell/ActionDispatcher.h"
#include "app/sources/MediaHub.h"
#include "app/todos/ToDoHub.h"

namespace nimbrel {
namespace {

using NimbrelLocalization::text;

// Time alone can change the content, with no hub reporting it: an event begins or ends, or the
// time for Join arrives. The tick catches these, so a Join due at 9:45:00 may appear up to about
// half a minute later.
constexpr Duration overviewRefreshPeriod = Duration::seconds(30);

// Layout spacing takes whole pixels, so 7 at a scale of 0.8, which is 5.6, becomes 6. Least sizes
// are rounded up instead, so that they do not fall short.
int rounded(double length) {
    return static_cast<int>(std::lround(length));
}

// A state card's symbol in the accent, centred in its square.
class StateSymbolView : public QWidget {
public:
    StateSymbolView(QString symbol, double side, QColor colour, QWidget* parent)
        : QWidget(parent), symbol_(std::move(symbol)), colour_(colour) {
        // Rounded up so that the symbol has its full side: a side of 20.4 gets a square of 21.
        setFixedSize(static_cast<int>(std::ceil(side)), static_cast<int>(std::ceil(side)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        SymbolImage::paint(painter, QRectF(rect()), symbol_, colour_);
    }

private:
    QString symbol_;
    QColor colour_;
};

// Giving the layout its owner installs it there and hands it over, so `owner` must not have a
// layout yet. The margins are set to zero because the style would otherwise add its own around
// each nested part. `row` follows the same rules.
QVBoxLayout* column(QWidget* owner, double spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rounded(spacing));
    return layout;
}

QHBoxLayout* row(QWidget* owner, double spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rounded(spacing));
    return layout;
}

}  // namespace

NowOverviewView::NowOverviewView(const NowOverviewEnvironment& environment, QWidget* parent)
    : QWidget(parent), environment_(environment) {
    // This outer column holds one child, the current content, and must exist before the first
    // rebuild, which adds to it through layout().
    column(this, 0);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The texts wrap, so the height the page needs depends on the width it is given.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Built before anything is observed, so that the first refresh has a shown content to compare
    // with.
    rebuild();
    // Generic because the observed values differ in type. The new value is ignored: refresh
    // gathers everything again, so one path serves every source. Each observer captures `this`,
    // and its handle is kept among the view's own members.
    const auto refreshOnChange = [this](auto value) {
        observations_.push_back(value.addObserver([this](const auto&) { refresh(); }));
    };
    // A hub may be null, and is then not observed.
    if (const CalendarHub* calendar = environment_.hubs.calendar) {
        refreshOnChange(calendar->sourceState());
        refreshOnChange(calendar->readFailure());
        refreshOnChange(calendar->loadingCalendars());
        refreshOnChange(calendar->offlineCalendars());
        refreshOnChange(calendar->next());
        refreshOnChange(calendar->upcoming());
    }
    if (const ToDoHub* toDos = environment_.hubs.toDos) {
        refreshOnChange(toDos->isEnabled());
        refreshOnChange(toDos->tasks());
    }
    if (const FileShelfHub* shelf = environment_.hubs.fileShelf) {
        refreshOnChange(shelf->items());
    }
    if (const ClipboardHistoryHub* history = environment_.hubs.clipboardHistory) {
        refreshOnChange(history->items());
    }
    if (const MediaHub* media = environment_.hubs.media) refreshOnChange(media->playerIdentities());
    // Neither the scale nor the accent is part of the decided content, so refresh would find no
    // difference and leave the old sizes and colours in place. These two therefore rebuild without
    // comparing.
    observations_.push_back(environment_.appearance.sizeScale().addObserver([this](double) { rebuild(); }));
    observations_.push_back(environment_.appearance.accentColor().addObserver([this](const RGBAColor&) { rebuild(); }));
    ticks_ = PeriodicTickSource::start(environment_.continuousClock, environment_.mainExecutor, overviewRefreshPeriod,
                                       [this] { refresh(); });
}

NowOverviewView::~NowOverviewView() = default;

NowOverviewInputs NowOverviewView::gather() const {
    return NowOverviewGathering::gather(environment_.hubs, environment_.wallClock);
}

// The inputs are gathered once, so the date, the calendar section and the links agree on the same
// `now` and the same counts. The calendar lives until the return and is only lent to
// calendarSection. Without a media hub the identities are empty, and the launchers take their
// general names.
NowOverviewContent NowOverviewView::decide() const {
    const NowOverviewInputs inputs = gather();
    const std::unique_ptr<icu::Calendar> calendar = currentCalendar();
    return {.headerDate = NowOverviewPresentation::headerDate(inputs.now),
            .calendar = NowOverviewPresentation::calendarSection(inputs, calendar.get()),
            .launchers = NowOverviewPresentation::musicLaunchers(
                environment_.hubs.media ? environment_.hubs.media->playerIdentities().value()
                                        : std::map<MediaProviderID, std::string>()),
            .links = NowOverviewPresentation::destinationLinks(inputs)};
}

// Leaving equal content alone keeps the widgets, and with them the hover and keyboard focus that a
// rebuild on each tick would lose. On a difference rebuild decides again, since it is also called
// directly.
void NowOverviewView::refresh() {
    if (decide() != shown_) rebuild();
}

void NowOverviewView::rebuild() {
    // Must come first: the make functions below read `shown_`, not the hubs.
    shown_ = decide();
    const NowOverviewMetrics lengths = NowOverviewPresentation::metrics(environment_.appearance.sizeScale().value());
    auto* content = new QWidget(this);
    QVBoxLayout* stack = column(content, lengths.pageSpacing);
    stack->addWidget(makeHeader(content));
    // The part pointers move to the new widgets before the old content is given up for deletion,
    // so they are not left pointing into it.
    calendarPart_ = makeCalendarPart(content);
    stack->addWidget(calendarPart_);
    stack->addWidget(new OverviewRuleView(content));
    musicPart_ = makeMusicPart(content);
    stack->addWidget(musicPart_);
    stack->addWidget(new OverviewRuleView(content));
    linksPart_ = makeLinksPart(content);
    stack->addWidget(linksPart_);
    // A button of the old content may be the one being pressed: it goes once its signal has returned.
    if (content_) {
        // Hidden and taken out of the layout at once, so the old content neither shows nor takes
        // up room beside the new while it waits to be deleted.
        content_->hide();
        layout()->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    layout()->addWidget(content_);
    // A child added to a parent that is already on screen starts out hidden, so it is shown
    // explicitly.
    content_->show();
    // The new content may need another height, so the layout around the page is told to ask again.
    updateGeometry();
}

QWidget* NowOverviewView::makeHeader(QWidget* parent) const {
    const NowOverviewMetrics lengths = NowOverviewPresentation::metrics(environment_.appearance.sizeScale().value());
    auto* header = new QWidget(parent);
    QVBoxLayout* lines = column(header, lengths.headerSpacing);
    lines->addWidget(new OverviewTextView(
        environment_.appearance, text("Now"),
        {.fontSize = 14, .weight = QFont::DemiBold, .color = DesignTokens::textPrimary, .alignment = Qt::AlignHCenter},
        header));
    lines->addWidget(new OverviewTextView(
        environment_.appearance, shown_.headerDate,
        {.fontSize = 10.5, .weight = QFont::Medium, .color = DesignTokens::textTertiary, .alignment = Qt::AlignHCenter},
        header));
    // Joins the two lines into one accessible name, so that assistive technology can read the
    // header as a single phrase.
    header->setAccessibleName(text("Now") + QStringLiteral(", ") + shown_.headerDate);
    return header;
}

QWidget* NowOverviewView::makeCalendarPart(QWidget* parent) {
    if (const auto* card = std::get_if<NowCalendarStateCard>(&shown_.calendar)) return makeStateCard(*card, parent);
    if (const auto* hero = std::get_if<NowEventHero>(&shown_.calendar)) return makeEventHero(*hero, parent);
    // Loading is the one alternative left after the two tests. A new alternative in the variant
    // would also end up here unless it got a test of its own.
    return new NowCalendarLoadingView(environment_.appearance, environment_.frames, environment_.continuousClock,
                                      parent);
}

QWidget* NowOverviewView::makeStateCard(const NowCalendarStateCard& card, QWidget* parent) {
    const AppearanceModel& appearance = environment_.appearance;
    const NowOverviewMetrics lengths = NowOverviewPresentation::metrics(appearance.sizeScale().value());
    auto* part = new QWidget(parent);
    QVBoxLayout* lines = column(part, lengths.stateCardSpacing);
    lines->addWidget(new StateSymbolView(card.symbol, SymbolImage::side(lengths.stateSymbolSize),
                                         toQColor(appearance.accentColor().value()), part),
                     0, Qt::AlignHCenter);
    lines->addWidget(new OverviewTextView(appearance, card.title,
                                          {.fontSize = 17,
                                           .weight = QFont::DemiBold,
                                           .color = DesignTokens::textPrimary,
                                           .maximumLines = 0,
                                           .alignment = Qt::AlignHCenter},
                                          part));
    // A maximum of 0 lines sets no limit, so the reason a calendar could not be read wraps instead
    // of being cut short.
    lines->addWidget(new OverviewTextView(appearance, card.detail,
                                          {.fontSize = 11.5,
                                           .weight = QFont::Normal,
                                           .color = DesignTokens::textSecondary,
                                           .maximumLines = 0,
                                           .alignment = Qt::AlignHCenter},
                                          part));
    if (!card.action) {
        return part;
    }
    auto* button = new IslandPillButton(appearance, environment_.frames, card.buttonTitle, QStringLiteral("calendar"),
                                        false, false, part);
    // The action is copied into the handler because `card` refers into `shown_`, which the next
    // rebuild overwrites. The card was seen above to have an action, so reading the optional
    // holds.
    connect(button, &QAbstractButton::clicked, this, [this, action = *card.action] { perform(action); });
    lines->addWidget(button, 0, Qt::AlignHCenter);
    return part;
}

QWidget* NowOverviewView::makeEventHero(const NowEventHero& hero, QWidget* parent) {
    const AppearanceModel& appearance = environment_.appearance;
    const NowOverviewMetrics lengths = NowOverviewPresentation::metrics(appearance.sizeScale().value());
    auto* part = new QWidget(parent);
    QVBoxLayout* lines = column(part, lengths.heroSpacing);
    auto* card = new NowEventHeroButton(appearance, environment_.frames, hero, part);
    connect(card, &QAbstractButton::clicked, this, [this] { environment_.navigation.selectPage(HUDPage::today); });
    lines->addWidget(card);
    if (hero.showsJoin) {
        auto* join = new IslandPillButton(appearance, environment_.frames, text("Join"), QStringLiteral("video.fill"),
                                          true, false, part);
        // eventHero sets `showsJoin` only for an event with a link, so the optional can be read
        // here. The link is copied because `hero` refers into `shown_`; the button thus joins the
        // meeting it was made for.
        connect(join, &QAbstractButton::clicked, this, [this, url = *hero.event.joinURLString] {
            environment_.dispatcher.perform({.id = "join", .kind = HUDActionKind::joinMeeting(url), .isPrimary = true});
        });
        lines->addWidget(join, 0, Qt::AlignLeft);
    }
    if (!hero.note.isEmpty()) {
        // The note wraps whole: a reason cut short tells nothing.
        lines->addWidget(new OverviewTextView(
            appearance, hero.note,
            {.fontSize = 10.5, .weight = QFont::Normal, .color = DesignTokens::textSecondary, .maximumLines = 0},
            part));
    }
    return part;
}

QWidget* NowOverviewView::makeMusicPart(QWidget* parent) {
    const AppearanceModel& appearance = environment_.appearance;
    const NowOverviewMetrics lengths = NowOverviewPresentation::metrics(appearance.sizeScale().value());
    auto* part = new QWidget(parent);
    QVBoxLayout* lines = column(part, lengths.musicSpacing);
    lines->addWidget(new OverviewTextView(appearance, text("Pick up your music"),
                                          {.fontSize = 10.5,
                                           .weight = QFont::Medium,
                                           .color = DesignTokens::textSecondary,
                                           .alignment = Qt::AlignHCenter},
                                          part));
    // Fills either form with its own set of buttons, since a widget can sit in only one parent.
    // Taking the common base QBoxLayout lets the same code serve the row and the column.
    const auto buttons = [&](QWidget* form, QBoxLayout* layout) {
        for (const NowMusicLauncher& launcher : shown_.launchers) {
            auto* button = new IslandPillButton(appearance, environment_.frames, launcher.title, launcher.symbol, false,
                                                true, form);
            button->setTitleStyle({.weight = QFont::DemiBold, .minimumScale = 0.9});
            button->setAccessibleDescription(text("Open player"));
            // Rounded up so that the button is not narrower than its least width: 96 at a scale of
            // 1.2 is 115.2 and becomes 116.
            button->setMinimumWidth(static_cast<int>(std::ceil(lengths.musicButtonMinimumWidth)));
            connect(button, &QAbstractButton::clicked, this,
                    [this, provider = launcher.provider] { environment_.dispatcher.openMusicPlayer(provider); });
            layout->addWidget(button);
        }
    };
    // Both forms are made without a parent and then handed to the choice view along with `part`.
    auto* horizontal = new QWidget;
    buttons(horizontal, row(horizontal, lengths.musicSpacing));
    auto* vertical = new QWidget;
    buttons(vertical, column(vertical, lengths.musicColumnSpacing));
    lines->addWidget(new HorizontalFirstChoiceView(horizontal, vertical, part));
    return part;
}

QWidget* NowOverviewView::makeLinksPart(QWidget* parent) {
    const AppearanceModel& appearance = environment_.appearance;
    const NowOverviewMetrics lengths = NowOverviewPresentation::metrics(appearance.sizeScale().value());
    auto* horizontal = new QWidget;
    QHBoxLayout* across = row(horizontal, 0);
    auto* vertical = new QWidget;
    QVBoxLayout* down = column(vertical, 0);
    for (const NowDestinationLink& link : shown_.links) {
        // Comparing addresses finds the first link, so rules stand only between links: three links
        // get two rules in each form. The loop must go by reference, because a copy would have
        // another address and put a rule before the first link too.
        if (&link != &shown_.links.front()) {
            across->addWidget(new OverviewRuleView(lengths.linkDividerHeight, lengths.linkDividerMargin, horizontal));
            down->addWidget(new OverviewRuleView(vertical));
        }
        // One pass adds the link to both forms, which keeps their order and their rules in step.
        // The casts give both tuples the same type, which the braced list needs.
        for (auto [form, owner, layout] :
             {std::tuple{NowDestinationButton::Form::horizontal, horizontal, static_cast<QBoxLayout*>(across)},
              std::tuple{NowDestinationButton::Form::vertical, vertical, static_cast<QBoxLayout*>(down)}}) {
            auto* button = new NowDestinationButton(appearance, environment_.frames, link, form, owner);
            connect(button, &QAbstractButton::clicked, this,
                    [this, destination = link.destination] { activate(destination); });
            layout->addWidget(button);
        }
    }
    return new HorizontalFirstChoiceView(horizontal, vertical, parent);
}

void NowOverviewView::perform(NowCalendarCardAction action) {
    switch (action) {
    case NowCalendarCardAction::openCalendarSwitch:
        environment_.dispatcher.openSourceSwitch(&SourceSettings::calendarEnabled);
        return;
    case NowCalendarCardAction::requestCalendarAccess:
        environment_.dispatcher.requestCalendarAccess();
        return;
    case NowCalendarCardAction::showToday:
        environment_.navigation.selectPage(HUDPage::today);
        return;
    }
}

void NowOverviewView::activate(OverviewDestination destination) {
    // Gathers again rather than relying on what the link showed. One file and one clip becoming no
    // files and two clips leaves the detail at 2 items, so nothing is rebuilt, yet the target
    // moves from the files to the clipboard.
    const NowDestinationTarget target = NowOverviewPresentation::target(destination, gather());
    // The section is chosen first, so the shelf page is already set to it when the page is
    // selected.
    if (target.shelfSection) environment_.navigation.selectShelfSection(*target.shelfSection);
    environment_.navigation.selectPage(target.page);
}

}  // namespace nimbrel
