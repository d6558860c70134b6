/*
 * Drives a NowOverviewView through fake clocks, executors, hubs and action targets, and checks
 * what it shows and where its clicks lead. A test puts state into the hubs, calls open(), finds a
 * widget by its title or part, clicks it, and reads the navigation, the workspace requests or a
 * recording target. Targets have to be provided before the click that needs them. Where a hub
 * changes after open(), most checks first run the pending Qt events, and widgets are looked up
 * afresh since a change may replace them.
 */
#include "app/now/NowOverviewView.h"

#include <QApplication>
#include <QLayout>

#include "app/calendar/CalendarDate.h"
#include "app/design/IslandPillButton.h"
#include "app/expanded/ExpandedHUDEnvironment.h"
#include "app/expanded/ExpandedPageFactory.h"
#include "app/now/HorizontalFirstChoiceView.h"
#include "app/now/NowCalendarLoadingView.h"
#include "app/now/NowDestinationButton.h"
#include "app/now/NowEventHeroButton.h"
#include "app/now/OverviewTextView.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shell/ActionTargets.h"
#include "app/sources/MediaHub.h"
#include "app/todos/ToDoHub.h"
#include "tests/app/expanded/ExpandedEnvironmentFixture.h"
#include "tests/app/shelf/ShelfFakes.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using Request = testing_support::RecordingWorkspaceClient::Request;

// Wide enough for three links to stand in a row; the narrow case resizes to 200 instead.
constexpr int pageWidth = 360;
const std::string heroJoinLink = "https://meet.example.com/abc";

// Holds the hubs and the page under test. The hubs are declared before the page, so the page,
// which gets plain pointers to them, is destroyed first.
class NowOverviewViewTests : public ExpandedEnvironmentFixture {
protected:
    // An active source without events gives the clear-day "Calendar" pill, the state tests start
    // from unless they set another.
    NowOverviewViewTests() { calendar.setSourceState(CalendarHub::SourceState::active); }

    // Read from the same wall clock the page is given, so offsets in meeting() hold exactly for
    // the page too.
    Date now() const { return CalendarDate::fromWallInstant(wall.now()); }

    // startsIn is in seconds and may be negative. The event lasts 1800 seconds, so meeting(-600)
    // began ten minutes ago and has 1200 seconds left.
    CalendarContent meeting(double startsIn, std::string title = "Design review") const {
        return {.title = std::move(title),
                .startDate = {now().secondsSinceReferenceDate + startsIn},
                .endDate = {now().secondsSinceReferenceDate + startsIn + 1800},
                .joinURLString = heroJoinLink};
    }

    // Replaces any earlier page, so pointers into that one end here. Hub state set before the call
    // is in the page from its first layout.
    NowOverviewView& open(int width = pageWidth) {
        view = std::make_unique<NowOverviewView>(
            NowOverviewEnvironment{.appearance = appearance,
                                   .frames = clock,
                                   .navigation = navigation,
                                   .dispatcher = dispatcher,
                                   .continuousClock = continuous,
                                   .wallClock = wall,
                                   .mainExecutor = main,
                                   .hubs = {.calendar = &calendar, .toDos = &toDos, .media = &media}});
        // The height is computed once for this width. Content that grows later does not resize the
        // page, so a test about room sets its state before open().
        view->resize(width, view->heightForWidth(width));
        view->show();
        QApplication::processEvents();
        return *view;
    }

    // The shown pill button of that title, or null.
    IslandPillButton* pill(const QString& title) const {
        for (IslandPillButton* button : view->findChildren<IslandPillButton*>()) {
            // isVisibleTo() asks whether the button would show if the page did, so a pill in a
            // form that is hidden at the moment is passed over.
            if (button->title() == title && button->isVisibleTo(view.get())) return button;
        }
        return nullptr;
    }

    // Searches below whatever calendar part is current and gives null when that part has no hero.
    // Unlike pill() it does not look at visibility.
    NowEventHeroButton* hero() const { return view->calendarPart()->findChild<NowEventHeroButton*>(); }

    // The cast is unchecked: if linksPart() came to return another type, this would be undefined
    // behaviour rather than a failed test.
    HorizontalFirstChoiceView& links() const { return *static_cast<HorizontalFirstChoiceView*>(view->linksPart()); }

    CalendarHub calendar;
    ToDoHub toDos;
    MediaHub media{continuous};
    std::unique_ptr<NowOverviewView> view;
};

TEST_F(NowOverviewViewTests, TheHeroOpensTodayAndJoinOpensTheMeetingLink) {
    // 600 seconds is within the 900 at which Join appears, so the hero and the button are both
    // there.
    calendar.setUpcoming({meeting(600)});
    open();
    ASSERT_NE(hero(), nullptr);
    hero()->click();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);
    ASSERT_NE(pill("Join"), nullptr);
    pill("Join")->click();
    // Comparing the whole list also shows that the click on the hero sent no request of its own.
    EXPECT_EQ(workspace.requests, (std::vector<Request>{{Request::Kind::openURL, heroJoinLink}}));
}

// The start is 930 seconds away at first; after 30 seconds it is exactly 900, which already counts
// as near enough.
TEST_F(NowOverviewViewTests, JoinAppearsOnTheTickThatBringsTheStartWithin900Seconds) {
    calendar.setUpcoming({meeting(930)});
    open();
    EXPECT_EQ(pill("Join"), nullptr);
    // The wall clock moves first, so that a tick woken by the continuous clock already reads the
    // new time. The executor then runs what the tick queued, and Qt what that changed.
    wall.advance(Duration::seconds(30));
    continuous.advance(Duration::seconds(30));
    main.runUntilIdle();
    QApplication::processEvents();
    EXPECT_NE(pill("Join"), nullptr);
}

TEST_F(NowOverviewViewTests, AJoinLinkThatIsNotASecureAddressOpensNothing) {
    // A meeting that starts now has its Join button whatever the link says.
    CalendarContent event = meeting(0);
    event.joinURLString = "javascript:alert(1)";
    calendar.setUpcoming({event});
    open();
    // The button must be there, or the empty request list below would pass without any click.
    ASSERT_NE(pill("Join"), nullptr);
    pill("Join")->click();
    EXPECT_TRUE(workspace.requests.empty());
}

TEST_F(NowOverviewViewTests, AVeryLongTitleKeepsToTwoLinesEndingInAnEllipsis) {
    // With no spaces in it, the title can only be wrapped inside the word.
    calendar.setUpcoming({meeting(600, std::string(10'000, 'w'))});
    open();
    ASSERT_NE(hero(), nullptr);
    // The lines are asked for at the hero's real width, so they are the ones that width gives.
    const QStringList lines = hero()->titleLines(hero()->width());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));
    // The title's length must not stretch the button: two lines are the limit, whatever the 10,000
    // characters would need.
    EXPECT_LT(hero()->height(), 200);
}

// Walks one open page through active, loading and needsPermission, checking that the calendar part
// is exchanged each time.
TEST_F(NowOverviewViewTests, TheCalendarPartFollowsTheHubsState) {
    open();
    EXPECT_NE(pill("Calendar"), nullptr);
    calendar.setSourceState(CalendarHub::SourceState::loading);
    // Here the calendar part is itself the loading view, so it is cast and not searched. The
    // pointer is used only until the next state change, which may replace the part.
    auto* loading = qobject_cast<NowCalendarLoadingView*>(view->calendarPart());
    ASSERT_NE(loading, nullptr);
    EXPECT_GE(loading->height(), 58);
    // Its mark turns while the page is on screen and rests once it is hidden.
    EXPECT_TRUE(loading->markMotion().isShown());
    view->hide();
    EXPECT_FALSE(loading->markMotion().isShown());
    // Shown again before the next state, since the test goes on with a page on screen.
    view->show();
    calendar.setSourceState(CalendarHub::SourceState::needsPermission);
    ASSERT_NE(pill("Grant Access"), nullptr);
    // No permission centre is installed: the button does nothing.
    pill("Grant Access")->click();
    EXPECT_TRUE(workspace.requests.empty());
}

// The line naming a missing or offline calendar comes under the whole card, and follows the hub.
TEST_F(NowOverviewViewTests, AMissingCalendarIsNamedUnderTheCardThatLeads) {
    // The meeting is under way with 1200 seconds left and the clocks stand still, so the hero
    // stays while the note below it changes.
    calendar.setUpcoming({meeting(-600)});
    open();
    ASSERT_NE(hero(), nullptr);
    // Kept to compare later: the note must add its line without squeezing the hero.
    const int heroHeight = hero()->height();
    // Searches again on each call, because a hub change may rebuild the lines. It takes the first
    // visible text line in the calendar part, so it relies on the hero showing none, which the
    // first check below confirms.
    const auto note = [&]() -> const OverviewTextView* {
        for (const OverviewTextView* line : view->calendarPart()->findChildren<OverviewTextView*>()) {
            if (line->isVisibleTo(view.get())) return line;
        }
        return nullptr;
    };
    EXPECT_EQ(note(), nullptr);

    calendar.setReadFailure("Work: the calendar service did not answer");
    calendar.setSourceState(CalendarHub::SourceState::unreadable);
    QApplication::processEvents();
    ASSERT_NE(hero(), nullptr);
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->text(), "Could not read Work: the calendar service did not answer");
    EXPECT_EQ(hero()->height(), heroHeight);
    // Both points are mapped into the page's coordinates, where y grows downward: the note's top
    // must be at or below the hero's bottom edge.
    EXPECT_GE(note()->mapTo(view.get(), QPoint(0, 0)).y(), hero()->mapTo(view.get(), QPoint(0, heroHeight)).y());

    // The failure is cleared before the loading name is set, so the next text can come only from
    // the loading calendars.
    calendar.setReadFailure(std::nullopt);
    calendar.setLoadingCalendars("Work");
    calendar.setSourceState(CalendarHub::SourceState::active);
    QApplication::processEvents();
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->text(), "Loading Work…");

    // With neither failure, loading nor offline name left, the note has to vanish rather than keep
    // its last text.
    calendar.setLoadingCalendars(std::nullopt);
    QApplication::processEvents();
    EXPECT_EQ(note(), nullptr);
    calendar.setOfflineCalendars("Work");
    QApplication::processEvents();
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(note()->text(), "Offline — showing Work as last synced");
}

// The reason a calendar could not be read is read whole, however long: the note wraps under the card.
TEST_F(NowOverviewViewTests, ALongReasonUnderTheCardWrapsWhole) {
    const std::string reason =
        "Broken: Unable to connect to \u201cBroken\u201d: Backend is not running, it stopped while the calendar was "
        "being read";
    // Set before open(), so the page height worked out there already counts the wrapped note.
    calendar.setUpcoming({meeting(600)});
    calendar.setReadFailure(reason);
    calendar.setSourceState(CalendarHub::SourceState::unreadable);
    open();
    const OverviewTextView* note = nullptr;
    for (const OverviewTextView* line : view->calendarPart()->findChildren<OverviewTextView*>()) {
        // Without a break the last visible line wins; with a single note that is the same one.
        if (line->isVisibleTo(view.get())) note = line;
    }
    ASSERT_NE(note, nullptr);
    const QStringList lines = note->lines(note->width());
    EXPECT_GT(lines.size(), 1);
    // Joining with nothing between the lines gives back the full text, so wrapping must keep the
    // spaces at the breaks and drop or shorten nothing.
    EXPECT_EQ(lines.join(QString()).toStdString(), "Could not read " + reason);
    EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "every line has its room";
    // The note's bottom edge, in page coordinates, must lie inside the page, or its last lines
    // would be cut off.
    EXPECT_LE(note->mapTo(view.get(), QPoint(0, note->height())).y(), view->height());
}

TEST_F(NowOverviewViewTests, TheClearDaysButtonOpensToday) {
    // No event is set, so the calendar part shows its clear-day pill.
    open();
    pill("Calendar")->click();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);
}

TEST_F(NowOverviewViewTests, LinksStandInARowWithDividersBetweenAndStackWhenNarrow) {
    // Enabling the to-dos adds a third link to the two that stand there without them.
    toDos.setEnabled(true);
    toDos.setTasks({{.id = "1", .title = "Call"}, {.id = "2", .title = "Write"}});
    open();
    ASSERT_TRUE(links().horizontalForm()->isVisibleTo(view.get()));
    QLayout& row = *links().horizontalForm()->layout();
    // Three links and the two dividers between them.
    ASSERT_EQ(row.count(), 5);
    // The first link has no divider before it; a divider stands between each two.
    for (int index = 0; index < row.count(); ++index) {
        // Links sit at the even places 0, 2 and 4, dividers at 1 and 3.
        EXPECT_EQ(qobject_cast<NowDestinationButton*>(row.itemAt(index)->widget()) != nullptr, index % 2 == 0) << index;
    }
    auto* tasks = qobject_cast<NowDestinationButton*>(row.itemAt(0)->widget());
    // The detail is the number of tasks set above.
    EXPECT_EQ(tasks->link().detail, "2");
    EXPECT_GE(tasks->width(), 82);
    EXPECT_GE(tasks->height(), 50);

    // Three links at the width of 82 checked above need 246 before any divider, more than 200, so
    // the vertical form takes over.
    view->resize(200, view->heightForWidth(200));
    QApplication::processEvents();
    EXPECT_TRUE(links().verticalForm()->isVisibleTo(view.get()));
    EXPECT_FALSE(links().horizontalForm()->isVisibleTo(view.get()));
}

TEST_F(NowOverviewViewTests, ShelfOpensOnFilesAndSystemOnItsPage) {
    open();
    std::vector<NowDestinationButton*> buttons;
    for (NowDestinationButton* button : links().horizontalForm()->findChildren<NowDestinationButton*>()) {
        buttons.push_back(button);
    }
    // The to-dos are not enabled here, which leaves two links. The clicks below go by order: shelf
    // first, then system.
    ASSERT_EQ(buttons.size(), 2U);
    buttons[0]->click();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::shelf);
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::files);
    buttons[1]->click();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::system);
}

// The media source a player button goes through.
class OpenedPlayers final : public MediaActionTarget {
public:
    void perform(const MediaAction&) override {}
    void toggleFavorite() override {}
    std::optional<bool> shuffleEnabled() const override { return std::nullopt; }
    // Says yes for every player, so a pill opens its player instead of going to the settings as it
    // does without this target.
    bool canOpenPlayer(MediaProviderID) const override { return true; }
    void openPlayer(MediaProviderID player) override { opened.push_back(player); }
    std::vector<MediaProviderID> opened;
};

TEST_F(NowOverviewViewTests, APlayerButtonOpensItsPlayer) {
    // The test keeps its own pointer so that it can read the record after the click.
    const auto players = std::make_shared<OpenedPlayers>();
    owners.provide<MediaActionTarget>(players);
    open();
    ASSERT_NE(pill("Spotify"), nullptr);
    pill("Spotify")->click();
    EXPECT_EQ(players->opened, std::vector<MediaProviderID>{MediaProviderID::spotify});
    EXPECT_TRUE(workspace.requests.empty());
}

// Records where the settings window is asked to open.
class RecordedSettingsPlaces final : public SettingsWindowTarget {
public:
    // A marker that matches no expected entry: opening a tab without naming a control makes the
    // comparison fail.
    void showSettings(std::optional<SettingsTab>) override { places.emplace_back("a tab"); }
    void showSetting(SettingsTab tab, const std::string& control) override {
        // Written as tab then control, such as "sources at calendarEnabled".
        places.push_back(std::string(SettingsTabs::id(tab)) + " at " + control);
    }
    std::vector<std::string> places;
};

TEST_F(NowOverviewViewTests, ConnectAndAPlayerNotInstalledOpenTheSourcesAtTheSwitchTheyStandFor) {
    // No MediaActionTarget is provided here, so no player can be opened and the player pills lead
    // to the settings.
    const auto places = std::make_shared<RecordedSettingsPlaces>();
    owners.provide<SettingsWindowTarget>(places);
    calendar.setSourceState(CalendarHub::SourceState::disabled);
    open();
    for (const char* title : {"Connect", "Media player", "Spotify"}) {
        ASSERT_NE(pill(title), nullptr) << title;
        pill(title)->click();
    }
    // The record keeps the order of the clicks, so each title is tied to its own switch; "Media
    // player" stands for appleMusicEnabled.
    EXPECT_EQ(places->places, (std::vector<std::string>{"sources at calendarEnabled", "sources at appleMusicEnabled",
                                                        "sources at spotifyEnabled"}));
}

// The Now page as the expanded island builds it, with the file shelf and the clipboard history.
class NowOverviewShelfLinkTests : public NowOverviewViewTests {
protected:
    // Enabled before any test copies something, so that the copies are recorded.
    NowOverviewShelfLinkTests() { history.setEnabled(true); }

    void openAsTheIslandBuildsIt() {
        // This struct ends with the method, while what it refers to lives in the fixtures. The
        // page is used afterwards, so it must copy the members it needs and not keep a reference
        // to the struct.
        const ExpandedHUDEnvironment environment{.store = *store,
                                                 .appearance = appearance,
                                                 .dispatcher = dispatcher,
                                                 .navigation = navigation,
                                                 .frames = clock,
                                                 .continuousClock = continuous,
                                                 .wallClock = wall,
                                                 .mainExecutor = main,
                                                 .fileShelfHub = &shelf,
                                                 .clipboardHistoryHub = &history};
        // The page comes back as a plain pointer and the fixture's unique_ptr takes it over. The
        // cast is unchecked, so the factory has to return a NowOverviewView.
        view.reset(static_cast<NowOverviewView*>(ExpandedPageFactory::nowOverviewView(environment, nullptr)));
        view->resize(pageWidth, view->heightForWidth(pageWidth));
        view->show();
        QApplication::processEvents();
    }

    // Finds the link by its destination, not by title or place, and afresh on each call as its
    // detail changes. Gives null when the row has no such link.
    NowDestinationButton* shelfLink() const {
        for (NowDestinationButton* button : links().horizontalForm()->findChildren<NowDestinationButton*>()) {
            if (button->link().destination == OverviewDestination::shelf) return button;
        }
        return nullptr;
    }

    // Order matters from here on: the history refers to the clipboard, and the shelf to the
    // background executor, the disk and the desktop, so each is declared before its user.
    testing_support::FakeClipboardMonitor clipboard;
    ClipboardHistoryHub history{12, clipboard, workspace, wall};
    testing_support::ScratchFolder folder;
    ManualExecutor background;
    LocalShelfFileSystem disk;
    testing_support::ShelfDesktopStandIns desktop;
    FileShelfHub shelf{8, desktop.dependencies(main, background, disk, wall)};
};

TEST_F(NowOverviewShelfLinkTests, CountsTheClipboardEntriesAndOpensTheClipboardWhenOnlyItHoldsSomething) {
    openAsTheIslandBuildsIt();
    ASSERT_NE(shelfLink(), nullptr);
    // With both hubs empty the detail names what the shelf is for instead of counting to zero.
    EXPECT_EQ(shelfLink()->link().detail, QStringLiteral("Files & clipboard"));
    for (const char* text : {"one", "two", "three"}) {
        clipboard.copy({"text/plain"}, text);
    }
    QApplication::processEvents();
    ASSERT_NE(shelfLink(), nullptr);
    EXPECT_EQ(shelfLink()->link().detail, QStringLiteral("3 items"));
    shelfLink()->click();
    // The file shelf is empty, so the click goes to the section that holds something.
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::clipboard);
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::shelf);
}

TEST_F(NowOverviewShelfLinkTests, FollowsTheShelfAndOpensItsFilesOnceItHoldsAny) {
    // Copied before the page is built, so the count must start from what the history already
    // holds.
    clipboard.copy({"text/plain"}, "one");
    openAsTheIslandBuildsIt();
    testing_support::writeFile(folder / "report.txt", "1");
    shelf.add({folder / "report.txt"});
    // Adding works in the background and hands its result to the main executor. Run the other way
    // round, that result would still be waiting.
    background.runUntilIdle();
    main.runUntilIdle();
    QApplication::processEvents();
    ASSERT_NE(shelfLink(), nullptr);
    // One clipboard entry and one file make two.
    EXPECT_EQ(shelfLink()->link().detail, QStringLiteral("2 items"));
    shelfLink()->click();
    // Files win when both sections hold something.
    EXPECT_EQ(navigation.selectedShelfSection().value(), ShelfSection::files);
}

// The launchers say what the players are on this desktop: Spotify, and for every other player of the
// media bus the name of the one that gave it, else a plain "Media player".
TEST_F(NowOverviewViewTests, ThePlayersAreCalledByWhatTheyAreOnThisDesktop) {
    open();
    EXPECT_NE(pill("Media player"), nullptr);
    EXPECT_NE(pill("Spotify"), nullptr);

    // The name comes from outside and holds markup, which must appear in the title as plain
    // characters.
    media.setPlayerIdentity(MediaProviderID::otherPlayers, "mpv <b>Media Player</b>");
    QApplication::processEvents();
    // The given name replaces the plain one; the two must not stand side by side.
    EXPECT_EQ(pill("Media player"), nullptr);
    EXPECT_NE(pill("mpv <b>Media Player</b>"), nullptr);
}

}  // namespace
}  // namespace nimbrel
