/*
 * Drives the media card in its full, duo and row layouts, and its scrub bar by itself, on the
 * offscreen widgets. A test usually puts a track into the hub, which replaces the content the card
 * was built with, and then reads the result from the child widgets. Size, accent and animation are
 * changed on the card while it exists, to see which parts are rebuilt and which are updated in
 * place. A rebuild replaces child widgets, so a pointer taken before a change of scale has to be
 * fetched again before it is used.
 */
#include <algorithm>

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "app/expanded/MediaArtworkView.h"
#include "app/expanded/MediaElidedLabel.h"
#include "app/expanded/MediaPositionRowView.h"
#include "app/expanded/MediaTransportButton.h"
#include "app/expanded/MediaView.h"
#include "app/expanded/PlayingIndicatorBars.h"
#include "app/expanded/ScrubBar.h"
#include "core/time/ManualTimeSource.h"
#include "tests/app/expanded/ExpandedViewFixture.h"

namespace nimbrel {
namespace {

// The time source comes before the hub, which is built from it. Environments refer to the hub and
// both clocks, which works because the cards live in the test bodies and are destroyed before the
// fixture.
class MediaViewTest : public ExpandedViewFixture {
protected:
    // A complete track, 30 seconds into 200. Tests that depend on shuffle or favourite set them on
    // top, since the presence of those values decides which controls and menu entries appear.
    MediaContent track(MediaContent::PlayerState state) {
        MediaContent content;
        content.state = state;
        content.title = "Hub song";
        content.artist = "Band";
        content.durationSeconds = 200;
        content.positionSeconds = 30;
        content.trackKey = "k";
        return content;
    }
    ModuleViewEnvironment environment() { return {appearance, nullptr, nullptr, &hub, &clock, &time}; }

    ManualTimeSource time;
    MediaHub hub{time};
};

TEST_F(MediaViewTest, ShowsTheHubsTrackAndTicksOnlyWhilePlaying) {
    // The hub is still empty, so the card shows what it was built with. The different title tells
    // the two sources apart.
    MediaContent given = track(MediaContent::PlayerState::paused);
    given.title = "Given";
    MediaView view(environment(), given, ModuleVariant::full, MediaCardStyle::standard);
    view.resize(400, 160);
    view.show();
    EXPECT_EQ(view.shownTrack().title, "Given");
    // A paused track has no bars at all, whereas the position row stays and merely stops ticking.
    EXPECT_EQ(view.playingIndicator(), nullptr);
    ASSERT_NE(view.positionRow(), nullptr);
    EXPECT_FALSE(view.positionRow()->isTicking());

    // The hub's first track takes over from the given one, and its playing state brings in the
    // bars and starts the ticking. Its position of 30 seconds reads as "0:30".
    hub.set(track(MediaContent::PlayerState::playing));
    EXPECT_EQ(view.shownTrack().title, "Hub song");
    ASSERT_NE(view.playingIndicator(), nullptr);
    ASSERT_NE(view.positionRow(), nullptr);
    EXPECT_TRUE(view.positionRow()->isTicking());
    EXPECT_TRUE(view.playingIndicator()->isLive());
    EXPECT_EQ(view.positionRow()->elapsedLabel()->text(), "0:30");
    EXPECT_EQ(view.transportSlots().size(), 5u);

    // With reduced animation the bars of a playing track are still there but do not move.
    setAnimation(AnimationIntensity::reduced);
    // The row variant decides the layout even when the duo style is asked for. The bars are
    // expected although the given track is paused, because the hub already holds a playing one.
    MediaView reduced(environment(), given, ModuleVariant::row, MediaCardStyle::duo);
    reduced.show();
    EXPECT_EQ(reduced.layout(), MediaCardLayout::row);
    ASSERT_NE(reduced.playingIndicator(), nullptr);
    EXPECT_FALSE(reduced.playingIndicator()->isLive());
}

TEST_F(MediaViewTest, TheFullAndDuoLayoutsAreRebuiltAtANewMediaScaleAndTheRowIsNot) {
    struct Case {
        const char* name;
        ModuleVariant variant;
        MediaCardStyle style;
        int artworkSide;
        // The side at scale 1.6 in whole pixels: 54 × 1.6 is 86.4 and gives 86, 44 × 1.6 is 70.4
        // and gives 70. The row keeps its 26 at every scale.
        int scaledArtworkSide;
    };
    const Case cases[] = {
        {"row", ModuleVariant::row, MediaCardStyle::standard, 26, 26},
        {"full", ModuleVariant::full, MediaCardStyle::standard, 54, 86},
        {"duo", ModuleVariant::full, MediaCardStyle::duo, 44, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves the fixture at scale 2.0, so each one has to return to 1 before
        // it builds its card.
        setSizeScale(1.0);
        hub.set(track(MediaContent::PlayerState::playing));
        MediaView view(environment(), track(MediaContent::PlayerState::playing), c.variant, c.style);
        view.resize(420, 200);
        view.show();
        // Kept to recognise a rebuild: the same pointer later means the same widget, and so no
        // rebuild.
        MediaArtworkView* built = view.artworkView();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->width(), c.artworkSide);
        // Below 1 the media scale stays 1, so nothing changes.
        setSizeScale(0.8);
        EXPECT_EQ(view.artworkView(), built);

        // From here on the artwork is asked of the card again, because a rebuild has destroyed the
        // first widget of the full and duo layouts. The old pointer is only compared.
        setSizeScale(1.6);
        EXPECT_EQ(view.artworkView()->width(), c.scaledArtworkSide);
        EXPECT_EQ(view.artworkView() == built, c.variant == ModuleVariant::row);
        if (c.variant == ModuleVariant::full) {
            ASSERT_NE(view.positionRow(), nullptr);
            EXPECT_EQ(view.positionRow()->scrubBar()->height(), 23);
            // The duo has room for three transport slots where the standard card has five, and a
            // rebuild must keep that number.
            EXPECT_EQ(view.transportSlots().size(), c.style == MediaCardStyle::duo ? 3u : 5u);
        }
        // Beyond 1.6 the media scale stays 1.6.
        built = view.artworkView();
        // The kept pointer was renewed at 1.6, so equality here means that going from 1.6 to 2.0
        // rebuilds nothing.
        setSizeScale(2.0);
        EXPECT_EQ(view.artworkView(), built);
    }
}

// A play button higher than its row would lose its top and bottom edges if the row clipped it.
// Both styles are tried at both ends of the media scale.
TEST_F(MediaViewTest, TransportButtonsStandWholeWhereTheirRowCentresThem) {
    for (const MediaCardStyle style : {MediaCardStyle::standard, MediaCardStyle::duo}) {
        for (const double scale : {1.0, 1.6}) {
            SCOPED_TRACE(std::to_string(scale) + (style == MediaCardStyle::duo ? " duo" : " standard"));
            setSizeScale(scale);
            hub.set(track(MediaContent::PlayerState::paused));
            MediaView view(environment(), track(MediaContent::PlayerState::paused), ModuleVariant::full, style);
            // Much higher than the card needs, so that a button cannot be cut merely for want of
            // space in the card.
            view.resize(420, 400);
            view.show();
            for (QWidget* slot : view.transportSlots()) {
                // Slots may hold other widgets than transport buttons, and those are passed over.
                if (auto* button = qobject_cast<MediaTransportButton*>(slot)) {
                    // The visible region leaves out whatever a parent clips, so it equals the full
                    // rectangle only when the button is drawn whole.
                    EXPECT_EQ(button->visibleRegion(), QRegion(button->rect())) << button->slot().symbol;
                }
            }
            if (style != MediaCardStyle::duo) continue;
            // The duo's play button, higher than its row, is centred 7 + 20 points (× m) below the position row.
            const QWidget* play = view.transportSlots().at(1);
            const QWidget* row = view.positionRow();
            ASSERT_NE(row, nullptr);
            // Row and button are both mapped into the card's coordinates, because their own
            // positions are relative to their parents and could not be subtracted.
            const int rowBottom = row->mapTo(&view, QPoint(0, row->height())).y();
            const double centre = play->mapTo(&view, QPointF(0, play->height() / 2.0)).y();
            // 27 points at scale 1 and 43.2 at 1.6. The margin of 1.5 allows for rounding to whole
            // pixels along the way.
            EXPECT_NEAR(centre - rowBottom, 27 * scale, 1.5);
        }
    }
}

// The accent is changed after the card is built, so a tint read only during construction would
// fail here.
TEST_F(MediaViewTest, TheFullCardsBarsAndHeartTakeANewAccentAndTheBarsFollowTheMotionLevel) {
    MediaContent favourite = track(MediaContent::PlayerState::playing);
    favourite.isFavorited = true;
    hub.set(favourite);
    MediaView view(environment(), favourite, ModuleVariant::full, MediaCardStyle::standard);
    view.resize(420, 200);
    view.show();
    settings.accent = AccentChoice::amber;
    appearance.applySettings(settings);
    ASSERT_NE(view.playingIndicator(), nullptr);
    EXPECT_EQ(view.playingIndicator()->tint(), appearance.accentColor().value());
    const auto buttons = view.findChildren<MediaTransportButton*>();
    // Found by its command, which is the same whether or not the track is a favourite. The label
    // changes with that state.
    const auto heart = std::find_if(buttons.begin(), buttons.end(), [](MediaTransportButton* button) {
        return button->slot().command == HUDActionKind::mediaToggleFavorite();
    });
    ASSERT_NE(heart, buttons.end());
    EXPECT_EQ((*heart)->slot().tint, appearance.accentColor().value());

    PlayingIndicatorBars* bars = view.playingIndicator();
    EXPECT_TRUE(bars->isLive());
    // Switching animation off takes the bars to rest at once: liveness is 0 although the clock has
    // not moved.
    setAnimation(AnimationIntensity::off);
    EXPECT_FALSE(bars->isLive());
    EXPECT_DOUBLE_EQ(bars->liveness(), 0);
    setAnimation(AnimationIntensity::standard);
    EXPECT_TRUE(bars->isLive());
    // Switching it on again is gradual. A tenth of a second later the liveness is on its way,
    // above 0 but not yet at 1.
    clock.advance(0.1);
    EXPECT_GT(bars->liveness(), 0);
    EXPECT_LT(bars->liveness(), 1);
}

// The bar reports through two callbacks: one follows the pointer, the other receives the fraction
// to be carried out. A click without movement calls each of them once.
TEST_F(MediaViewTest, ScrubBarCommitsClicksKeysAndAdjusts) {
    std::vector<double> live;
    std::vector<double> commits;
    ScrubBar bar(
        appearance, clock, [&](double f) { live.push_back(f); }, [&](double f) { commits.push_back(f); });
    bar.resize(200, bar.height());
    bar.show();
    // A quarter of the way along: x = 50 of a width of 200 gives 0.25, so the fraction is measured
    // over the whole width of the bar.
    const QPointF at(50, bar.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, bar.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar.mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(&bar, &press);
    QApplication::sendEvent(&bar, &release);
    EXPECT_EQ(live, std::vector<double>{0.25});
    EXPECT_EQ(commits, std::vector<double>{0.25});
    // The drag ends with the release. A value left here would mean that the bar still counted
    // itself as held.
    EXPECT_FALSE(bar.dragFraction());
    // Close enough to the end that one step would pass it, so the commit is held at 1. In the same
    // way 0.03 less a step becomes 0. The list below has no 0.98 or 0.03, so setting the fraction
    // from outside does not commit.
    bar.setFraction(0.98);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, {});
    QApplication::sendEvent(&bar, &right);
    // A widget that does not handle a key press ignores the event, so acceptance shows that the
    // bar took the key and it does not travel on to the parent.
    EXPECT_TRUE(right.isAccepted());
    bar.setFraction(0.03);
    bar.adjust(AdjustDirection::decrement);
    EXPECT_EQ(commits, (std::vector<double>{0.25, 1, 0}));
}

TEST_F(MediaViewTest, ReadsStatesAndTheTrackAsAccessibleValues) {
    MediaContent playing = track(MediaContent::PlayerState::playing);
    // Set to off explicitly, not left unknown, so that there is a state to be read as "Off".
    playing.shuffleEnabled = false;
    playing.isFavorited = true;
    hub.set(playing);
    MediaView full(environment(), playing, ModuleVariant::full, MediaCardStyle::standard);
    full.show();
    // Reads what a screen reader would be told, through the accessibility interface and not the
    // widget's own getters.
    const auto valueOf = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Value);
    };
    QAccessibleInterface* shuffle = QAccessible::queryAccessibleInterface(full.transportSlots().front());
    EXPECT_EQ(shuffle->text(QAccessible::Name), "Shuffle");
    EXPECT_EQ(shuffle->text(QAccessible::Value), "Off");
    EXPECT_FALSE(shuffle->state().checked);
    const auto buttons = full.findChildren<MediaTransportButton*>();
    const auto heart = std::find_if(buttons.begin(), buttons.end(), [](MediaTransportButton* button) {
        // The label names what a click would do, hence "Remove" for a favourite, while the
        // accessible value names the present state.
        return button->slot().label == "Remove from Favorites";
    });
    ASSERT_NE(heart, buttons.end());
    EXPECT_EQ(valueOf(*heart), "Favorited");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(*heart)->state().checked);
    // The full card has no value of its own, because its controls are read one by one. The duo and
    // the row below put the track into theirs.
    EXPECT_EQ(valueOf(&full), "");

    MediaView duo(environment(), playing, ModuleVariant::full, MediaCardStyle::duo);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&duo)->text(QAccessible::Name), "Now Playing");
    EXPECT_EQ(valueOf(&duo), "Hub song, Band");
    MediaView row(environment(), playing, ModuleVariant::row, MediaCardStyle::standard);
    EXPECT_EQ(valueOf(&row), "Hub song, Band");
    // The row counts as a single element without children, so its value is the only place where
    // the track can be read.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&row)->childCount(), 0);
    playing.title = "Next song";
    // The value has to follow the hub on a row that already exists, not only at construction.
    hub.set(playing);
    EXPECT_EQ(valueOf(&row), "Next song, Band");
}

TEST_F(MediaViewTest, FullTitleBesideTheHeartIsElidedToFitAndTheHeartFollowsIt) {
    MediaContent favourite = track(MediaContent::PlayerState::paused);
    favourite.isFavorited = false;
    // One title far too wide for the card and one that leaves space. The hub stays empty in this
    // test, so each card shows the content it is built with.
    for (const std::string& title : {std::string(120, 'W'), std::string("Short")}) {
        favourite.title = title;
        MediaView card(environment(), favourite, ModuleVariant::full, MediaCardStyle::standard);
        card.resize(300, 200);
        card.show();
        // Layout requests are posted events, so they have to run before positions and widths are
        // read.
        QApplication::processEvents();
        const auto labels = card.findChildren<MediaElidedLabel*>();
        ASSERT_EQ(labels.size(), 1);
        const MediaElidedLabel* label = labels.front();
        const auto hearts = card.findChildren<MediaTransportButton*>();
        const auto heart = std::find_if(hearts.begin(), hearts.end(), [](MediaTransportButton* button) {
            return button->slot().label == "Add to Favorites";
        });
        ASSERT_NE(heart, hearts.end());
        // The accessible name keeps the whole title even when the visible text is cut.
        EXPECT_EQ(label->accessibleName(), QString::fromStdString(title));
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
        EXPECT_LT(label->geometry().right(), (*heart)->geometry().left());
        if (title == "Short") {
            EXPECT_EQ(label->text(), "Short");
            // The heart stays next to a short title. At the far edge of a card 300 wide its right
            // side would lie beyond 200.
            EXPECT_LT((*heart)->geometry().right(), 200);
        } else {
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
            // More than the ellipsis alone must remain, so at least one letter of the title is
            // still shown.
            EXPECT_GT(label->text().size(), 1);
        }
    }
}

// Both labels of the row are checked in each case, since room given to the title could be taken
// from the artist. Only the narrow row of 120 may cut both; a long title at 292 is cut while the
// artist stays whole.
TEST_F(MediaViewTest, RowTitlesTakeTheirWholeWidthAndAreCutOnlyWhenTheRowHasNoRoom) {
    struct Case {
        const char* name;
        std::string title;
        int rowWidth;
        bool titleWhole;
        bool artistWhole;
    };
    const Case cases[] = {
        {"a short title with room", "Harbour Lights", 292, true, true},
        {"a short title in a narrow row", "Harbour Lights", 120, false, false},
        {"a long title", std::string(60, 'W'), 292, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaContent content = track(MediaContent::PlayerState::playing);
        content.artist = "The Quiet Coast";
        MediaView row(environment(), content, ModuleVariant::row, MediaCardStyle::standard);
        row.resize(c.rowWidth, 36);
        row.show();
        // The title changes in place, without a new build of the row.
        content.title = c.title;
        // The row is already laid out for another title, so the label must give up its old width.
        // In later passes the hub still holds the title of the case before while the row is built.
        hub.set(content);
        QApplication::processEvents();
        const auto labels = row.findChildren<MediaElidedLabel*>();
        ASSERT_EQ(labels.size(), 2);
        for (const MediaElidedLabel* label : labels) {
            // The labels are told apart by their full text, since both are of the same type.
            const bool whole = label->fullText() == "The Quiet Coast" ? c.artistWhole : c.titleWhole;
            EXPECT_EQ(label->text() == label->fullText(), whole) << label->fullText().toStdString();
            // The ellipsis must appear exactly when the text is cut: a label shortened without one
            // fails, as does a whole text that has gained one.
            EXPECT_EQ(label->text().endsWith(QChar(0x2026)), !whole) << label->fullText().toStdString();
            EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), label->width());
        }
    }
}

// The menu offers a toggle only for a state the track reports. An unknown shuffle or favourite
// leaves its entry out instead of showing it unchecked, and the row variant adds none even when
// both are known.
TEST_F(MediaViewTest, ContextMenuChecksTheShownStates) {
    struct Case {
        std::optional<bool> shuffle;
        std::optional<bool> favourite;
        ModuleVariant variant;
        // Text and check mark of each entry, in menu order, with shuffle before favourite.
        std::vector<std::pair<QString, bool>> toggles;
    };
    const std::vector<Case> cases{
        {true, false, ModuleVariant::full, {{"Shuffle", true}, {"Favorite", false}}},
        {false, true, ModuleVariant::full, {{"Shuffle", false}, {"Favorite", true}}},
        {std::nullopt, true, ModuleVariant::full, {{"Favorite", true}}},
        {std::nullopt, std::nullopt, ModuleVariant::full, {}},
        {true, true, ModuleVariant::row, {}},
    };
    for (const Case& each : cases) {
        MediaContent shown = track(MediaContent::PlayerState::playing);
        shown.shuffleEnabled = each.shuffle;
        shown.isFavorited = each.favourite;
        hub.set(shown);
        MediaView card(environment(), shown, each.variant, MediaCardStyle::duo);
        QMenu menu;
        // The card adds its entries to a menu owned by the caller. It does not have to be shown
        // for that.
        card.addSecondaryActions(menu);
        std::vector<std::pair<QString, bool>> toggles;
        for (const QAction* action : menu.actions()) {
            EXPECT_TRUE(action->isCheckable());
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            toggles.emplace_back(action->text(), action->isChecked());
        }
        // Comparing the whole list also catches an extra entry, which matters most for the two
        // cases that expect none.
        EXPECT_EQ(toggles, each.toggles);
    }
}

}  // namespace
}  // namespace nimbrel
