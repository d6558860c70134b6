/*
 * Drives the store the way a user does, by pointer, hot key, click, Escape, text entry and drags,
 * and checks the resulting mode, keyboard focus and callbacks. The shared fixture starts from a
 * compact island and counts the callbacks, so a test can also show that something was not
 * reported. Parameterized tests cover leaving, opening and text entry, where the outcome depends
 * on how the island was opened and on the settings. The last tests follow the expansion
 * generation, the number that ties an animation's end to the expansion it belongs to.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/app/shell/HUDStoreFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::eventID;
using testing_support::HUDStoreFixture;
using testing_support::ModeReport;
using testing_support::PrintTo;
using testing_support::sampleEvent;

// A compact island with every callback counted.
class HUDStoreUserInputTest : public HUDStoreFixture {
protected:
    HUDStoreUserInputTest() {
        apply(HUDInput::activate());
        userExpansionObservation = store->addUserExpansionObserver([this] { ++userExpansions; });
        store->setOnExpansionSettled([this] { ++settledExpansions; });
        store->setOnPointerArrived([this] { ++pointerArrivals; });
        store->setOnReturnFocus([this] { ++focusReturns; });
        // Comes last, so that reports caused by activating the island do not count: a test sees
        // only those its own input produced.
        modeReports.clear();
    }

    bool keyboardMode() { return store->keyboardMode().value(); }

    Subscription userExpansionObservation;
    int userExpansions = 0;
    int settledExpansions = 0;
    int pointerArrivals = 0;
    int focusReturns = 0;
};

TEST_F(HUDStoreUserInputTest, HoverExpandsAndCollapsesWhenExpandOnHoverIsOn) {
    store->applySettings({.expandOnHover = true});

    store->hoverChanged(true);
    EXPECT_EQ(mode(), HUDMode::expanded());
    EXPECT_EQ(store->expansionSource().value(), ExpansionSource::hover);
    EXPECT_EQ(store->expansionGeneration().value(), 1u);
    EXPECT_EQ(userExpansions, 1);
    // With expand-on-hover on, the pointer opens the island instead of being reported as an
    // arrival; the next test covers the opposite setting.
    EXPECT_EQ(pointerArrivals, 0);

    store->hoverChanged(true);  // already expanded: the machine ignores it, no new expansion
    EXPECT_EQ(userExpansions, 1);

    store->hoverChanged(false);
    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_EQ(store->expansionSource().value(), std::nullopt);
    EXPECT_FALSE(store->pointerHovering().value());
}

TEST_F(HUDStoreUserInputTest, ThePointerArrivingOnACompactIslandIsReportedOncePerVisit) {
    store->hoverChanged(true);
    store->hoverChanged(true);
    EXPECT_EQ(pointerArrivals, 1);
    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_TRUE(store->pointerHovering().value());

    // Ends the first visit, so that the unchanged count below is due to the peek and not to a
    // pointer that never left.
    store->hoverChanged(false);
    submit(sampleEvent(1));
    store->hoverChanged(true);  // a peeking island is not compact
    EXPECT_EQ(pointerArrivals, 1);
    EXPECT_EQ(mode(), HUDMode::peek(eventID(1)));
}

struct LeaveCase {
    const char* name;
    bool expandOnHover;
    // Used only by rows with expandOnHover off; in the others the pointer itself opens the island
    // and this value is ignored.
    HUDInput opening;
    bool textEntry;
    bool outboundDrag;
    HUDMode expected;
};

class HUDStoreLeaveTest : public HUDStoreUserInputTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(HUDStoreLeaveTest, LeavingTheIslandCollapsesOnlyAHoverOpenedIslandThatIsNotInUse) {
    const LeaveCase& c = GetParam();
    store->applySettings({.expandOnHover = c.expandOnHover});
    if (c.expandOnHover) {
        store->hoverChanged(true);
    } else {
        store->apply(c.opening);
        // The pointer enters an island that is already open, so the leave below is a real one, yet
        // the expansion still belongs to the click and must survive it.
        store->hoverChanged(true);
    }
    if (c.textEntry) {
        store->beginTextEntry([] {});
    }
    if (c.outboundDrag) {
        store->beginOutboundDrag();
    }
    store->hoverChanged(false);

    EXPECT_EQ(mode(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HUDStoreLeaveTest,
    ::testing::Values(
        LeaveCase{"hoverOpened", true, HUDInput::hoverEntered(), false, false, HUDMode::compact()},
        LeaveCase{"clickOpened", false, HUDInput::clickActivated(), false, false, HUDMode::expanded()},
        LeaveCase{"hoverOpenedWithTextEntry", true, HUDInput::hoverEntered(), true, false, HUDMode::expanded()},
        LeaveCase{"hoverOpenedWithOutboundDrag", true, HUDInput::hoverEntered(), false, true, HUDMode::expanded()}),
    testing_support::CaseName());

TEST_F(HUDStoreUserInputTest, TheHotKeyOpensWithKeyboardFocusAndClosesReturningIt) {
    store->toggleViaHotkey();
    EXPECT_EQ(mode(), HUDMode::expanded());
    EXPECT_EQ(store->expansionSource().value(), ExpansionSource::hotkey);
    EXPECT_TRUE(keyboardMode());
    EXPECT_EQ(store->expansionGeneration().value(), 1u);
    EXPECT_EQ(userExpansions, 1);
    // Once from the transition, once more when the keyboard mode came on.
    EXPECT_EQ(modeReports, (std::vector<ModeReport>{{HUDMode::expanded(), false}, {HUDMode::expanded(), true}}));

    store->toggleViaHotkey();
    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_FALSE(keyboardMode());
    // Closing gives the focus back once; the user expansion count below stays at 1 because closing
    // is not an expansion.
    EXPECT_EQ(focusReturns, 1);
    EXPECT_EQ(userExpansions, 1);
}

TEST_F(HUDStoreUserInputTest, TheHotKeyOnAPeekOpensTheIslandAndCarriesTheEvent) {
    submit(sampleEvent(1));
    store->toggleViaHotkey();
    settle();
    EXPECT_EQ(mode(), HUDMode::expanded());
    // The event that was peeking stays active in the open island; only the second hot key press,
    // which closes it, clears it in both the store and the router.
    EXPECT_EQ(store->activeEvent().value(), sampleEvent(1));

    store->toggleViaHotkey();
    settle();
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    EXPECT_EQ(router->activeEvent(), std::nullopt);
}

struct OpeningCase {
    // More than a label: the part before the underscore selects the way of opening, so a new row
    // must start with a word that open() knows.
    const char* name;
    bool keyboardModePreferred;
    bool expectedKeyboardMode;
};

class HUDStoreOpeningTest : public HUDStoreUserInputTest, public ::testing::WithParamInterface<OpeningCase> {
protected:
    // Any word other than hover, click or drag falls through to the hot key, so a misspelt row
    // would test the hot key without complaint.
    void open(const std::string& how) {
        if (how == "hover") {
            store->hoverChanged(true);
        } else if (how == "click") {
            store->apply(HUDInput::clickActivated());
        } else if (how == "drag") {
            store->apply(HUDInput::dragEntered());
        } else {
            store->toggleViaHotkey();
        }
    }
};

TEST_P(HUDStoreOpeningTest, KeyboardModeOnOpeningFollowsTheSourceAndThePreference) {
    const OpeningCase& c = GetParam();
    const std::string name = c.name;
    // For "hover_plain" the underscore is at index 5, so the first five characters, "hover",
    // remain.
    const std::string how = name.substr(0, name.find('_'));
    // Expand-on-hover is needed for the hover rows, since otherwise the pointer would leave the
    // island compact; it stays off for the rest.
    store->applySettings({.keyboardModePreferred = c.keyboardModePreferred, .expandOnHover = how == "hover"});
    open(how);

    EXPECT_EQ(mode(), HUDMode::expanded());
    EXPECT_EQ(keyboardMode(), c.expectedKeyboardMode);
    // Looks at the last report only, because the number of reports varies: the hot key without the
    // preference sends one with the keyboard mode off and then one with it on.
    EXPECT_EQ(modeReports.back(), (ModeReport{HUDMode::expanded(), c.expectedKeyboardMode}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HUDStoreOpeningTest,
    ::testing::Values(OpeningCase{"hover_plain", false, false}, OpeningCase{"hover_preferred", true, true},
                      OpeningCase{"click_plain", false, false}, OpeningCase{"click_preferred", true, true},
                      OpeningCase{"drag_plain", false, false}, OpeningCase{"drag_preferred", true, true},
                      OpeningCase{"hotkey_plain", false, true}, OpeningCase{"hotkey_preferred", true, true}),
    testing_support::CaseName());

struct TextEntryCase {
    const char* name;
    bool viaHotkey;
    bool keyboardModePreferred;
    // True when the hot key or the preference wants the keyboard mode as well: text entry then
    // ends without taking it away.
    bool keyboardModeAfterEntry;
};

class HUDStoreTextEntryTest : public HUDStoreUserInputTest, public ::testing::WithParamInterface<TextEntryCase> {};

TEST_P(HUDStoreTextEntryTest, TextEntryTakesKeyboardFocusAndGivesItBackOnlyWhenNothingElseWantsIt) {
    const TextEntryCase& c = GetParam();
    store->applySettings({.keyboardModePreferred = c.keyboardModePreferred});
    if (c.viaHotkey) {
        store->toggleViaHotkey();
    } else {
        store->apply(HUDInput::clickActivated());
    }
    int cancels = 0;

    store->beginTextEntry([&] { ++cancels; });
    EXPECT_TRUE(store->textEntryIsActive().value());
    EXPECT_TRUE(keyboardMode());
    EXPECT_EQ(modeReports.back(), (ModeReport{HUDMode::expanded(), true}));

    store->endTextEntry();
    EXPECT_FALSE(store->textEntryIsActive().value());
    EXPECT_EQ(keyboardMode(), c.keyboardModeAfterEntry);
    EXPECT_EQ(modeReports.back(), (ModeReport{HUDMode::expanded(), c.keyboardModeAfterEntry}));
    // An entry that ends normally does not run its cancel handler; Escape does, as the next test
    // shows.
    EXPECT_EQ(cancels, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HUDStoreTextEntryTest,
                         ::testing::Values(TextEntryCase{"clickOpened", false, false, false},
                                           TextEntryCase{"hotkeyOpened", true, false, true},
                                           TextEntryCase{"clickOpenedPreferringKeyboard", false, true, true}),
                         testing_support::CaseName());

TEST_F(HUDStoreUserInputTest, EscapeFirstCancelsTheTextEntryThenCollapses) {
    store->apply(HUDInput::clickActivated());
    int cancels = 0;
    store->beginTextEntry([&] {
        EXPECT_FALSE(store->textEntryIsActive().value());  // the entry has ended when the handler runs
        ++cancels;
    });

    store->escapePressed();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(store->textEntryIsActive().value());
    EXPECT_EQ(mode(), HUDMode::expanded());

    // With no entry left to cancel, the same key now closes the island and returns the focus, and
    // the handler does not run a second time.
    store->escapePressed();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_EQ(focusReturns, 1);
}

TEST_F(HUDStoreUserInputTest, EscapeOnAPeekEndsAndCompletesIt) {
    submit(sampleEvent(1));
    store->escapePressed();
    settle();

    EXPECT_EQ(mode(), HUDMode::compact());
    EXPECT_EQ(store->activeEvent().value(), std::nullopt);
    // The router has let go of the event too, so the peek was completed and not merely hidden.
    EXPECT_EQ(router->activeEvent(), std::nullopt);
}

TEST_F(HUDStoreUserInputTest, TextEntryAndOutboundDragsNeedAnOpenIsland) {
    bool cancelled = false;
    store->beginTextEntry([&] { cancelled = true; });
    store->beginOutboundDrag();
    // Would run the handler if the compact island had accepted the text entry; the empty report
    // list below also shows that none of the three calls touched the mode.
    store->escapePressed();

    EXPECT_FALSE(store->textEntryIsActive().value());
    EXPECT_FALSE(store->outboundDragIsActive().value());
    EXPECT_FALSE(keyboardMode());
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(modeReports.empty());
}

TEST_F(HUDStoreUserInputTest, AnEndedOutboundDragNoLongerHoldsTheIslandOpen) {
    store->applySettings({.expandOnHover = true});
    store->hoverChanged(true);
    store->beginOutboundDrag();
    // Ends the drag with the pointer still inside, so the leave below must collapse the island as
    // if there had been no drag. Without this call the island would stay open, as in the
    // hoverOpenedWithOutboundDrag row.
    store->endOutboundDrag();
    EXPECT_FALSE(store->outboundDragIsActive().value());

    store->hoverChanged(false);
    EXPECT_EQ(mode(), HUDMode::compact());
}

TEST_F(HUDStoreUserInputTest, ClosingTheIslandEndsTextEntryAndDragsSilently) {
    store->apply(HUDInput::clickActivated());
    bool cancelled = false;
    store->beginTextEntry([&] { cancelled = true; });
    store->beginOutboundDrag();
    EXPECT_TRUE(store->outboundDragIsActive().value());

    // Collapses directly and not by Escape, which would cancel the text entry first, run its
    // handler and leave the island open.
    store->apply(HUDInput::collapseRequested());
    EXPECT_FALSE(store->textEntryIsActive().value());
    EXPECT_FALSE(store->outboundDragIsActive().value());
    EXPECT_FALSE(keyboardMode());

    store->escapePressed();  // the dropped handler is not run later either
    EXPECT_FALSE(cancelled);
}

TEST_F(HUDStoreUserInputTest, EachUserExpansionSettlesAtMostOnce) {
    store->toggleViaHotkey();
    const std::uint64_t first = store->expansionGeneration().value();
    // Starts another expansion while the island is already open, which moves the generation from 1
    // to 2 and makes reports for 1 outdated.
    store->beginUserExpansion();
    const std::uint64_t second = store->expansionGeneration().value();
    EXPECT_EQ(second, first + 1);

    store->expansionAnimationSettled(first);  // a late report of the earlier expansion
    EXPECT_EQ(settledExpansions, 0);
    store->expansionAnimationSettled(second);
    // The repeated report must not count: a generation is used up by its first settling.
    store->expansionAnimationSettled(second);
    EXPECT_EQ(settledExpansions, 1);
}

TEST_F(HUDStoreUserInputTest, AnExpansionThatSettlesAfterTheIslandClosedIsIgnored) {
    store->toggleViaHotkey();
    const std::uint64_t generation = store->expansionGeneration().value();
    store->toggleViaHotkey();
    store->expansionAnimationSettled(generation);
    store->apply(HUDInput::clickActivated());  // open again, without a user expansion of its own
    // Reports the old number once more, now with an open island. Being closed can no longer be the
    // reason it is ignored, so closing must have ended that expansion for good.
    store->expansionAnimationSettled(generation);

    EXPECT_EQ(settledExpansions, 0);
}

TEST_F(HUDStoreUserInputTest, EveryUserExpansionNotifiesItsObservers) {
    std::vector<std::uint64_t> seen;
    const Subscription observation =
        store->expansionGeneration().addObserver([&](const std::uint64_t& generation) { seen.push_back(generation); });
    store->beginUserExpansion();
    store->beginUserExpansion();

    // The list starts at 1: registering the observer does not deliver the current value, and each
    // call then reports its own new generation.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
}  // namespace nimbrel
