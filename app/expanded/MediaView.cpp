/*
 * Builds a now-playing card in one of three widget layouts, chosen at construction, and keeps it
 * in step with the hub and the appearance. Reports of the track and changes of colour lead to
 * refresh(), which compares the track's parts with those of the present build and either rebuilds
 * the body or writes the new values into the existing widgets. The pointers to the parts are the
 * state these paths share: a build sets those its layout has and the others stay null, so updates
 * test them first. Picture and command phase have their own observers and bypass refresh().
 * Clicks, seeks and menu choices meet in perform(), which hands them to the dispatcher.
 */
#include "app/expanded/MediaView.h"

#include <algorithm>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "app/design/AccessibleActions.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/MarqueeText.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/design/WholePoints.h"
#include "app/expanded/BareLayout.h"
#include "app/expanded/MediaArtworkView.h"
#include "app/expanded/MediaElidedLabel.h"
#include "app/expanded/MediaFeedbackLineView.h"
#include "app/expanded/MediaPositionRowView.h"
#include "app/expanded/MediaTransportButton.h"
#include "app/expanded/PlayingIndicatorBars.h"
#include "app/expanded/ScrubBar.h"
#include "app/shell/ActionDispatcher.h"
#include "app/sources/MediaHub.h"

namespace nimbrel {
namespace {

constexpr int indicatorCount = 5;

// Replaces only the WindowText role in a copy of the label's own palette, so its other roles keep
// their values.
MediaElidedLabel* plainLabel(const QString& text, const QFont& font, const RGBAColor& color, QWidget* parent) {
    auto* label = new MediaElidedLabel(text, font, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
    return label;
}

// A context menu item's symbol, drawn from the catalogue in the menu's text colour at its icon size.
QIcon menuSymbol(const std::string& name, const QWidget& menu) {
    const double side = menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu);
    return QIcon(QPixmap::fromImage(SymbolImage::image(QString::fromStdString(name), side, menu.devicePixelRatioF(),
                                                       menu.palette().color(QPalette::Text))));
}

}  // namespace

MediaView::MediaView(const ModuleViewEnvironment& environment, const MediaContent& content, ModuleVariant variant,
                     MediaCardStyle style, QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      content_(content),
      layout_(MediaCardPresentation::layout(variant, style)) {
    AccessibleActions::describe(
        *this,
        {.role = [this] { return layout_ == MediaCardLayout::row ? QAccessible::StaticText : QAccessible::Grouping; },
         .value = [this] { return accessibleValue_; },
         // The row is one element whose parts are not read on their own.
         .readsChildren = [this] { return layout_ != MediaCardLayout::row; }});
    // Must exist before the first refresh(), because rebuild() adds the body to this layout.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    setAccessibleName(NimbrelLocalization::text("Now Playing"));
    // No body exists yet, so this call takes the rebuild path and also sets the first accessible
    // value.
    refresh();
    // The full and duo layouts are built at the media scale; the row does not scale.
    observations_.push_back(environment_.appearance.sizeScale().addObserver([this](double sizeScale) {
        // Compares the derived media scale, not the raw size scale, so a change of size that
        // leaves the media scale equal rebuilds nothing.
        if (layout_ != MediaCardLayout::row && mediaScale(sizeScale) != builtScale_) rebuild();
    }));
    // The card tint falls back on the accent (the full layout's bars and heart).
    observations_.push_back(environment_.appearance.accentColor().addObserver([this](const RGBAColor&) { refresh(); }));
    // Without a hub the card keeps showing `content_`, and only changes of the appearance reach
    // it.
    if (const MediaHub* hub = environment_.mediaHub) {
        observations_.push_back(hub->content().addObserver([this](const auto&) { refresh(); }));
        observations_.push_back(hub->artworkAccentColor().addObserver([this](const auto&) { refresh(); }));
        // The hub writes a new picture before the key of its track: a new track's picture is taken with
        // its key, a new picture of the same track once the hub has finished.
        observations_.push_back(hub->artwork().addObserver([this](const auto&) {
            // Queued, so it runs from the event loop after the hub's present call has returned and
            // its key is written. With `this` as the context object, Qt drops the call if the view
            // is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { showArtwork(); }, Qt::QueuedConnection);
        }));
        observations_.push_back(hub->artworkTrackKey().addObserver([this](const auto&) { showArtwork(); }));
        // Only the full layout has a feedback line; in the other two the phase is ignored.
        observations_.push_back(hub->actionPhase().addObserver([this](const MediaHub::ActionPhase& phase) {
            if (feedback_ != nullptr) feedback_->setPhase(phase);
        }));
    }
}

// Returns a reference, which may lead into the hub's content, so use it at once and do not store
// it: the next report can replace what it refers to. The empty optional is static so that it
// outlives the call.
const MediaContent& MediaView::shownTrack() const {
    static const std::optional<MediaContent> none;
    return MediaCardPresentation::shownTrack(
        environment_.mediaHub != nullptr ? environment_.mediaHub->content().value() : none, content_);
}

// An empty `accent` stands for both a missing hub and a hub without an artwork colour. The choice
// between it and the appearance's accent is left to MediaCardPresentation::tint(), so the heart
// and the full layout's bars get the same answer.
RGBAColor MediaView::cardTint() const {
    std::optional<RGBAColor> accent;
    if (environment_.mediaHub != nullptr) {
        if (const auto& color = environment_.mediaHub->artworkAccentColor().value()) {
            accent = RGBAColor{color->redF(), color->greenF(), color->blueF(), color->alphaF()};
        }
    }
    return MediaCardPresentation::tint(accent, environment_.appearance.accentColor().value());
}

void MediaView::perform(const HUDActionKind& command) const {
    if (environment_.dispatcher != nullptr) environment_.dispatcher->perform({"media.card", command, false});
}

// Used both to build the heart and to update it, so the two cannot drift apart. An unknown
// favourite state counts as not favorited here, but buildFull() makes no heart for such a track.
// At a media scale of 2 the symbol size is 23 and the circle's diameter 56.
MediaTransportSlot MediaView::favoriteSlot(const MediaContent& track) const {
    const double m = mediaScale(environment_.appearance.sizeScale().value());
    const bool favorited = track.isFavorited.value_or(false);
    const MediaFavoriteLook heart = MediaCardPresentation::favorite(favorited, cardTint());
    return {.symbol = heart.symbol,
            .label = heart.label,
            .symbolSize = 11.5 * m,
            .diameter = 28 * m,
            .tint = heart.tint,
            .accessibleValue = heart.accessibleValue,
            .selected = favorited,
            .command = HUDActionKind::mediaToggleFavorite()};
}

// Asks isHidden() rather than isVisible(): the holder's own flag gives the right answer even while
// the card or a parent of it is not on screen.
PlayingIndicatorBars* MediaView::playingIndicator() const {
    return barsHolder_ != nullptr && !barsHolder_->isHidden() ? bars_ : nullptr;
}

void MediaView::refresh() {
    // Parts that differ mean other widgets are needed, which updateInPlace() cannot create.
    if (body_ == nullptr || MediaCardPresentation::parts(shownTrack()) != parts_) {
        rebuild();
    } else {
        updateInPlace();
    }
    // Comes after either path, since a new title or artist changes the spoken value whether or not
    // the body was rebuilt.
    announceValue();
}

void MediaView::rebuild() {
    // Read before the pointers are cleared below, while the old scrub bar can still be reached.
    const bool scrubBarHovered = positionRow_ != nullptr && positionRow_->scrubBar()->isHovering();
    // Each build sets only the parts it makes. A pointer left from the last build would lead into
    // the old body, which is about to be deleted: a full card that loses its heart, for example,
    // changes from `titleLine_` to `titleMarquee_`.
    artwork_ = nullptr;
    titleLine_ = nullptr;
    titleMarquee_ = nullptr;
    artistLine_ = nullptr;
    artistMarquee_ = nullptr;
    heart_ = nullptr;
    barsHolder_ = nullptr;
    bars_ = nullptr;
    positionRow_ = nullptr;
    feedback_ = nullptr;
    // transport() appends to both lists, so they must start empty or the indexes would no longer
    // match the slots.
    slots_.clear();
    buttons_.clear();
    // Recorded together with the scale as the state this build stands for; refresh() and the size
    // observer compare against them to decide on the next build.
    parts_ = MediaCardPresentation::parts(shownTrack());
    builtScale_ = mediaScale(environment_.appearance.sizeScale().value());
    QWidget* next = layout_ == MediaCardLayout::row   ? buildRow()
                    : layout_ == MediaCardLayout::duo ? buildDuo()
                                                      : buildFull();
    if (body_ != nullptr) {
        // Hidden at once, so that the layout gives it no room, but deleted only from the event
        // loop: a rebuild may be reached from a click on one of the old body's own buttons, which
        // must outlive its signal.
        body_->hide();
        body_->deleteLater();
    }
    body_ = next;
    // Names the base class because MediaView::layout() hides QWidget::layout() and returns the
    // kind of card instead.
    this->QWidget::layout()->addWidget(body_);
    // Shown (laid out first), the new scrub bar hears from Qt whether the pointer is over it; one that
    // takes over from a hovered bar stands at its hovered height at once instead of rising again.
    body_->show();
    if (scrubBarHovered && positionRow_ != nullptr && positionRow_->scrubBar()->isHovering()) {
        positionRow_->scrubBar()->finishTrackMotion();
    }
}

// Expects a body built for the same parts. It writes new values into the widgets that exist and
// creates or removes none; a null pointer means that the present layout lacks the part.
void MediaView::updateInPlace() {
    const MediaContent& track = shownTrack();
    const double m = mediaScale(environment_.appearance.sizeScale().value());
    const QString title = QString::fromStdString(track.title);
    const QString artist = QString::fromStdString(track.artist);
    if (titleLine_ != nullptr) titleLine_->setFullText(title);
    if (titleMarquee_ != nullptr) {
        // The duo card's marquee shows the text from duoTitle(), as in buildDuo(); the full card's
        // shows the bare title.
        titleMarquee_->setText(layout_ == MediaCardLayout::duo ? MediaCardPresentation::duoTitle(track) : title);
    }
    if (artistLine_ != nullptr) artistLine_->setFullText(artist);
    if (artistMarquee_ != nullptr) artistMarquee_->setText(artist);
    if (heart_ != nullptr) heart_->setSlot(favoriteSlot(track));
    if (barsHolder_ != nullptr) barsHolder_->setVisible(MediaCardPresentation::isPlaying(track));
    // The row's bars are left out because playingBars() gives them the primary text colour, not
    // the card's tint.
    if (bars_ != nullptr && layout_ == MediaCardLayout::full) bars_->setTint(cardTint());
    if (positionRow_ != nullptr) positionRow_->setTrack(track);
    // The row layout also takes the duo list, without effect, because its `buttons_` is empty.
    const std::vector<MediaTransportSlot> slotList = layout_ == MediaCardLayout::full
                                                         ? MediaCardPresentation::transportRow(track, m)
                                                         : MediaCardPresentation::duoTransport(track, m);
    // Slot and button share an index, as transport() stores a null for a slot that is not visible.
    // With a middle slot hidden, `buttons_` holds {first, null, third}, and slotList[2] still
    // reaches the third button.
    for (std::size_t i = 0; i < buttons_.size() && i < slotList.size(); ++i) {
        if (buttons_[i] != nullptr) buttons_[i]->setSlot(slotList[i]);
    }
}

// The full layout's value is empty, as it was from the start, so that layout returns early and
// sends no event.
void MediaView::announceValue() {
    const QString value = layout_ == MediaCardLayout::full ? QString()
                                                           : MediaCardPresentation::accessibilityValue(shownTrack());
    if (value == accessibleValue_) return;
    // Stored before the event goes out, because the value callback set in the constructor reads
    // this member when it is asked.
    accessibleValue_ = value;
    QAccessibleValueChangeEvent event(this, accessibleValue_);
    QAccessible::updateAccessibility(&event);
}

// Reads picture and key afresh and passes them as a pair. For a new track it runs twice: directly
// when the key is written, then again from the call queued by the picture.
void MediaView::showArtwork() {
    const MediaHub* hub = environment_.mediaHub;
    if (artwork_ == nullptr || hub == nullptr) return;
    artwork_->showArtwork(hub->artwork().value(), hub->artworkTrackKey().value(),
                          MediaCardPresentation::artworkChange(environment_.appearance.motionBehavior()));
}

// Also sets `artistMarquee_`, which buildDuo() uses right after the call to fix the line's height.
MarqueeText* MediaView::artistLine(const MediaContent& track, QWidget* parent) {
    artistMarquee_ = new MarqueeText(
        environment_.appearance, *environment_.continuousClock, QString::fromStdString(track.artist),
        scaledMediaFont(environment_.appearance, 10.5, QFont::Normal), DesignTokens::textSecondary, parent);
    return artistMarquee_;
}

// Gives the new view the hub's present picture and key from the start, so a rebuild need not wait
// for the next change to show them. Both stay empty without a hub.
QWidget* MediaView::artwork(double side, double cornerRadius, QWidget* parent) {
    std::optional<QImage> image;
    std::optional<std::string> trackKey;
    if (const MediaHub* hub = environment_.mediaHub) {
        image = hub->artwork().value();
        trackKey = hub->artworkTrackKey().value();
    }
    artwork_ =
        new MediaArtworkView(*environment_.frames, std::move(image), std::move(trackKey), side, cornerRadius, parent);
    return artwork_;
}

// Wraps the bars in a holder that carries their margins. Hiding the holder while nothing plays
// gives back the margin along with the bars.
QWidget* MediaView::playingBars(double scale, const QMargins& margins, QWidget* parent) {
    barsHolder_ = new QWidget(parent);
    auto* line = bareLayout(new QHBoxLayout(barsHolder_), 0);
    line->setContentsMargins(margins);
    const RGBAColor tint = layout_ == MediaCardLayout::row ? DesignTokens::textPrimary : cardTint();
    bars_ = new PlayingIndicatorBars(environment_.appearance, *environment_.frames, *environment_.continuousClock, true,
                                     indicatorCount, scale, tint, barsHolder_);
    line->addWidget(bars_);
    barsHolder_->setVisible(MediaCardPresentation::isPlaying(shownTrack()));
    return barsHolder_;
}

// Uses fixed sizes, not multiplied by the media scale, which is why the size observer passes over
// this layout. The equal stretches at both ends keep the content centred.
QWidget* MediaView::buildRow() {
    const MediaContent& track = shownTrack();
    auto* row = new QWidget(this);
    auto* line = bareLayout(new QHBoxLayout(row), 9);
    line->addStretch(1);
    line->addSpacing(10);
    line->addWidget(artwork(26, 6, row));
    auto* titles = new QWidget(row);
    auto* column = bareLayout(new QVBoxLayout(titles), 1);
    titleLine_ = plainLabel(QString::fromStdString(track.title), systemFont(12.5, QFont::DemiBold),
                            DesignTokens::textPrimary, titles);
    column->addWidget(titleLine_);
    // An empty artist gets no label, and `artistLine_` stays null.
    if (!track.artist.empty()) {
        artistLine_ = plainLabel(QString::fromStdString(track.artist), systemFont(10.5, QFont::Normal),
                                 DesignTokens::textSecondary, titles);
        column->addWidget(artistLine_);
    }
    // The titles take their natural width between the two flexible spacers, and shrink only when the line
    // is too narrow for them.
    line->addWidget(titles);
    line->addWidget(playingBars(0.78, QMargins(2, 0, 0, 0), row));
    line->addSpacing(10);
    line->addStretch(1);
    return row;
}

// Stacks the head, the position row if there is one, and the controls. Sizes follow the media
// scale, and those rounded with wholePoints() are the ones handed on as whole widget sizes,
// margins or spacings.
QWidget* MediaView::buildFull() {
    const MediaContent& track = shownTrack();
    const double m = mediaScale(environment_.appearance.sizeScale().value());
    auto* card = new QWidget(this);
    auto* stack = bareLayout(new QVBoxLayout(card), 0);

    auto* head = new QWidget(card);
    auto* headLine = bareLayout(new QHBoxLayout(head), 14 * m);
    headLine->addWidget(artwork(54 * m, 9 * m, head), 0, Qt::AlignBottom);
    auto* titles = new QWidget(head);
    auto* column = bareLayout(new QVBoxLayout(titles), 2);
    const QString title = QString::fromStdString(track.title);
    const QFont titleFont = scaledMediaFont(environment_.appearance, 13, QFont::DemiBold);
    // Tests whether the track reports a favourite state at all, not whether it is favorited: a
    // reported `false` still gets a heart. The title is then a cut line that shares its row with
    // the heart; otherwise it scrolls in the whole width.
    if (track.isFavorited) {
        auto* titleLine = new QWidget(titles);
        auto* titleRow = bareLayout(new QHBoxLayout(titleLine), 6 * m);
        titleLine_ = plainLabel(title, titleFont, DesignTokens::textPrimary, titleLine);
        titleRow->addWidget(titleLine_);
        heart_ =
            new MediaTransportButton(environment_.appearance, *environment_.frames, favoriteSlot(track), titleLine);
        connect(heart_, &QAbstractButton::clicked, this, [this] { perform(HUDActionKind::mediaToggleFavorite()); });
        titleRow->addWidget(heart_);
        titleRow->addStretch(1);
        column->addWidget(titleLine);
    } else {
        titleMarquee_ = new MarqueeText(environment_.appearance, *environment_.continuousClock, title, titleFont,
                                        DesignTokens::textPrimary, titles);
        column->addWidget(titleMarquee_);
    }
    if (!track.artist.empty()) column->addWidget(artistLine(track, titles));
    headLine->addWidget(titles, 1, Qt::AlignBottom);
    headLine->addSpacing(wholePoints(8 * m));
    headLine->addWidget(playingBars(m, QMargins(0, 0, wholePoints(3 * m), 0), head), 0, Qt::AlignVCenter);
    // Fixed to the artwork's side, so the head keeps its height whether or not there is an artist
    // line or a heart.
    head->setFixedHeight(wholePoints(54 * m));
    stack->addWidget(head);

    // The gap is added only along with the row, so a track without a position leaves no empty
    // band.
    if (QWidget* row = position(11, card)) {
        stack->addSpacing(wholePoints(12 * m));
        stack->addWidget(row);
    }
    // The feedback line lies over the top of the transport row's padding, across the card's width.
    auto* controls = new QWidget(card);
    auto* layers = new QStackedLayout(controls);
    // Keeps both layers visible at once. The buttons are added first and so become the current
    // widget, which Qt holds in front.
    layers->setStackingMode(QStackedLayout::StackAll);
    auto* buttons = new QWidget(controls);
    auto* buttonsStack = bareLayout(new QVBoxLayout(buttons), 0);
    buttonsStack->addSpacing(wholePoints(10 * m));
    buttonsStack->addWidget(transport(MediaCardPresentation::transportRow(track, m), 270 * m, 44 * m, buttons));
    auto* line = new QWidget(controls);
    auto* lineStack = bareLayout(new QVBoxLayout(line), 0);
    feedback_ =
        new MediaFeedbackLineView(environment_.appearance, *environment_.frames, *environment_.continuousClock, line);
    lineStack->addWidget(feedback_);
    lineStack->addStretch(1);
    // This layer covers the whole control area, so it takes no mouse events and cannot hold a
    // press meant for the controls.
    line->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    layers->addWidget(buttons);
    layers->addWidget(line);
    stack->addWidget(controls);
    // A rebuild may fall in the middle of a command; the new line takes the present phase here
    // instead of waiting for the next change.
    if (environment_.mediaHub != nullptr) feedback_->setPhase(environment_.mediaHub->actionPhase().value());
    return card;
}

// Makes no heart, playing bars or feedback line, so those pointers stay null. The title always
// scrolls, and both text lines get fixed heights.
QWidget* MediaView::buildDuo() {
    const MediaContent& track = shownTrack();
    const double m = mediaScale(environment_.appearance.sizeScale().value());
    auto* card = new QWidget(this);
    auto* stack = bareLayout(new QVBoxLayout(card), 0);
    const int gap = wholePoints(7 * m);
    auto* head = new QWidget(card);
    auto* headLine = bareLayout(new QHBoxLayout(head), 10 * m);
    headLine->addWidget(artwork(44 * m, 9 * m, head));
    auto* titles = new QWidget(head);
    auto* column = bareLayout(new QVBoxLayout(titles), 2 * m);
    titleMarquee_ = new MarqueeText(
        environment_.appearance, *environment_.continuousClock, MediaCardPresentation::duoTitle(track),
        scaledMediaFont(environment_.appearance, 12.5, QFont::DemiBold), DesignTokens::textPrimary, titles);
    titleMarquee_->setFixedHeight(wholePoints(16 * m));
    column->addWidget(titleMarquee_);
    if (!track.artist.empty()) {
        column->addWidget(artistLine(track, titles));
        artistMarquee_->setFixedHeight(wholePoints(14 * m));
    }
    headLine->addWidget(titles, 1);
    stack->addWidget(head);
    if (QWidget* row = position(0, card)) {
        stack->addSpacing(gap);
        stack->addWidget(row);
    }
    // The buttons stand out of their lower row by as much above as below: the gap above takes in the
    // upper share, so that they stand where the row centres them.
    const int rowHeight = wholePoints(40 * m);
    QWidget* const buttons = transport(MediaCardPresentation::duoTransport(track, m), 0, rowHeight, card);
    // With a media scale of 1, a gap of 7, a row height of 40 and buttons 48 high, the overhang is
    // (48 - 40) / 2 = 4 and the spacing 3. transport() never returns a row lower than `rowHeight`,
    // so the overhang is not negative. Its height is already valid here, before any layout has
    // run, because it was set as fixed.
    stack->addSpacing(gap - (buttons->height() - rowHeight) / 2);
    stack->addWidget(buttons);
    return card;
}

// Returns null, with `positionRow_` left null, for a track without a position; callers then leave
// out the row and its gap.
QWidget* MediaView::position(double inset, QWidget* parent) {
    const MediaContent& track = shownTrack();
    if (!MediaCardPresentation::hasPosition(track)) return nullptr;
    const MediaHub* hub = environment_.mediaHub;
    // The position callback captures the hub pointer and a copy of the reported seconds, not the
    // track reference, which may not last as long as the row. Without a hub the reported value
    // stays right, as `content_` does not change after construction.
    positionRow_ = new MediaPositionRowView(
        environment_.appearance, *environment_.frames, track, inset,
        [hub, reported = track.positionSeconds] { return hub != nullptr ? hub->currentPositionSeconds() : reported; },
        [this](double seconds) { perform(HUDActionKind::mediaSeek(seconds)); }, parent);
    return positionRow_;
}

// Lays out the slots in equal shares of a block and records them in `slots_` and `buttons_`. A
// positive `blockWidth` gives a block of fixed width, pushed to the right by the stretch before
// it; zero lets the block fill the row.
QWidget* MediaView::transport(const std::vector<MediaTransportSlot>& slotList, double blockWidth, double height,
                              QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* outer = bareLayout(new QHBoxLayout(row), 0);
    auto* block = new QWidget(row);
    auto* line = bareLayout(new QHBoxLayout(block), 0);
    // As high as its highest button at least, so that no button is cut.
    int highest = wholePoints(height);
    for (const MediaTransportSlot& slot : slotList) {
        QWidget* placed = nullptr;
        MediaTransportButton* button = nullptr;
        if (slot.visible) {
            button = new MediaTransportButton(environment_.appearance, *environment_.frames, slot, block);
            // The button's present command: the shuffle slot's changes with the shuffle state.
            connect(button, &QAbstractButton::clicked, this, [this, button] { perform(button->slot().command); });
            placed = button;
        } else {
            // A slot that is not visible still takes its place as an empty widget of the same
            // diameter, so the other buttons stay where they are.
            placed = new QWidget(block);
            placed->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            placed->setFixedSize(wholePoints(slot.diameter), wholePoints(slot.diameter));
        }
        // Read before any layout has run, so a button must have its final height as soon as it is
        // constructed.
        highest = std::max(highest, placed->height());
        slots_.push_back(placed);
        buttons_.push_back(button);
        // The equal stretch shares the width evenly: five slots in a block 270 wide get 54 each,
        // as long as none needs more.
        line->addWidget(placed, 1, Qt::AlignCenter);
    }
    if (blockWidth > 0) {
        block->setFixedWidth(wholePoints(blockWidth));
        outer->addStretch(1);
        outer->addWidget(block);
        outer->addSpacing(wholePoints(16 * mediaScale(environment_.appearance.sizeScale().value())));
    } else {
        outer->addWidget(block, 1);
    }
    row->setFixedHeight(highest);
    return row;
}

void MediaView::addSecondaryActions(QMenu& menu) {
    if (layout_ == MediaCardLayout::row) return;
    // The connection made for each entry holds its own copy of `toggle`, because the menu is used
    // after this loop has ended.
    for (const MediaMenuToggle& toggle : MediaCardPresentation::contextMenu(shownTrack())) {
        QAction* action = menu.addAction(menuSymbol(toggle.symbol, menu), NimbrelLocalization::text(toggle.label));
        action->setCheckable(true);
        action->setChecked(toggle.isOn);
        // The toggle shows the state of the track the menu was built from; a choice that leaves it as
        // shown sends nothing.
        connect(action, &QAction::toggled, this, [this, toggle](bool on) {
            if (on != toggle.isOn) perform(toggle.command);
        });
    }
}

void MediaView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    addSecondaryActions(menu);
    // An empty menu goes to the base class, which ignores the event so that a parent widget can
    // handle it.
    if (menu.isEmpty()) return QWidget::contextMenuEvent(event);
    // Blocks in an event loop of its own, so the card can be updated or rebuilt while the menu is
    // open; the entries keep the state they were built with.
    menu.exec(event->globalPos());
    event->accept();
}

}  // namespace nimbrel
