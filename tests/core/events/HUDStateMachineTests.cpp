/*
 * Drives the HUD state machine through its inputs and checks the mode, the effects, the expansion
 * source and the carried event that result. A table pairs named starting points with one input and
 * the expected outcome, where no outcome means that the input is ignored. Starting points are not
 * set up directly but replayed from a fresh machine, so the table relies on the very transitions
 * it tests. Separate tests below cover sequences of several inputs, a changed default duration and
 * the equality of modes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/events/HUDStateMachine.h"

namespace nimbrel {
namespace {

// In the starting points the event shown or carried is idA, so idB stands for a newcomer or for an
// event that is not on show.
const Uuid idA(Uuid::Bytes{0xA});
const Uuid idB(Uuid::Bytes{0xB});
// Given to the machines at construction and expected in the timeout effect when an event brings no
// duration of its own.
const Duration defaultPeek = Duration::milliseconds(2500);

using Input = HUDInput;
using Effect = HUDEffect;
using Mode = HUDMode;

// A starting point of the machine, reached from a fresh machine by feeding `path`.
struct Start {
    // Used in failure messages only.
    std::string name;
    // Applied in order, and the machine must accept each input.
    std::vector<HUDInput> path;
};

// The empty path requires a fresh machine to be hidden already.
const Start hidden{"hidden", {}};
const Start compact{"compact", {Input::activate()}};
const Start peekA{"peekA", {Input::activate(), Input::eventPresented(idA, std::nullopt)}};
const Start expandedHover{"expandedHover", {Input::activate(), Input::hoverEntered()}};
const Start expandedClick{"expandedClick", {Input::activate(), Input::clickActivated()}};
const Start expandedHotkey{"expandedHotkey", {Input::activate(), Input::hotkeyToggled()}};
const Start expandedDrag{"expandedDrag", {Input::activate(), Input::dragEntered()}};
// The event has to come before the hover: an expanded machine ignores presentations, so the other
// order would carry nothing and fail the path check.
const Start expandedHoverCarryingA{
    "expandedHoverCarryingA", {Input::activate(), Input::eventPresented(idA, std::nullopt), Input::hoverEntered()}};
// Pinning comes last because it is ignored in compact and peek; there must be an expansion to pin.
const Start pinnedHover{"pinnedHover", {Input::activate(), Input::hoverEntered(), Input::pinToggled()}};
// The pin must follow the hotkey, since a hotkey pressed while pinned collapses the machine
// instead.
const Start pinnedHotkeyCarryingA{
    "pinnedHotkeyCarryingA",
    {Input::activate(), Input::eventPresented(idA, std::nullopt), Input::hotkeyToggled(), Input::pinToggled()}};
const Start pinnedDrag{"pinnedDrag", {Input::activate(), Input::dragEntered(), Input::pinToggled()}};

// Replays the path on a new machine and returns it by value, so callers can change it freely. The
// check is an EXPECT because the fatal ASSERT macros need a function that returns void; after a
// failed step the replay goes on, and later failures of that case may just be consequences.
HUDStateMachine machineAt(const Start& start) {
    HUDStateMachine machine(defaultPeek);
    for (const HUDInput& input : start.path) {
        EXPECT_TRUE(machine.apply(input).has_value()) << "path to " << start.name;
    }
    return machine;
}

// The full state wanted after an accepted input. Effects are compared as a vector, so their order
// counts as well as their content. Source and carried event are empty in the rows that end in
// hidden, compact or peek, which makes the table check that leaving an expansion clears both.
struct Accepted {
    Mode to;
    std::vector<HUDEffect> effects;
    std::optional<ExpansionSource> source;
    std::optional<Uuid> carried;
};

// The start is held by reference, so it must outlive the table; the constants above do, while a
// temporary Start written into a row would dangle.
struct Case {
    const Start& start;
    HUDInput input;
    std::optional<Accepted> expected;  // nothing: ignored
};

// Built on the first call and then shared, after the starting points it refers to have been
// initialised. As an example of a row, peekA has idA on show with a 2500 ms timeout; presenting
// idB with four seconds must cancel that timeout first and then schedule the new one. The reverse
// order would let the cancellation, which names no event, hit the timeout just scheduled. The
// replaced event gets no completion effect.
const std::vector<Case>& cases() {
    // Whether focus returns depends on both the input and the source. Hotkey and escape return it
    // from any expansion listed, whereas a requested collapse does so for a hotkey expansion but
    // not for one opened by click or hover. Leaving by hover or drag ends just an unpinned
    // expansion with the matching source. Deactivation cancels the peek timeout even from compact,
    // where no peek is on show, and does not complete a carried event.
    static const std::vector<Case> table{
        // Presentations.
        {compact, Input::eventPresented(idB, std::nullopt),
         Accepted{Mode::peek(idB), {Effect::schedulePeekTimeout(idB, defaultPeek)}, {}, {}}},
        {compact, Input::eventPresented(idB, Duration::seconds(4)),
         Accepted{Mode::peek(idB), {Effect::schedulePeekTimeout(idB, Duration::seconds(4))}, {}, {}}},
        {peekA, Input::eventPresented(idB, Duration::seconds(4)),
         Accepted{Mode::peek(idB),
                  {Effect::cancelPeekTimeout(), Effect::schedulePeekTimeout(idB, Duration::seconds(4))},
                  {},
                  {}}},
        {hidden, Input::eventPresented(idB, std::nullopt), std::nullopt},
        {expandedHover, Input::eventPresented(idB, std::nullopt), std::nullopt},
        {pinnedHover, Input::eventPresented(idB, std::nullopt), std::nullopt},
        // The end of a peek is honoured only for the peeking event.
        {peekA, Input::presentationTimedOut(idA),
         Accepted{Mode::compact(), {Effect::completePresentation(idA)}, {}, {}}},
        {peekA, Input::presentationTimedOut(idB), std::nullopt},
        {compact, Input::presentationTimedOut(idA), std::nullopt},
        {expandedHoverCarryingA, Input::presentationTimedOut(idA), std::nullopt},
        {peekA, Input::eventDismissedExternally(idA), Accepted{Mode::compact(), {Effect::cancelPeekTimeout()}, {}, {}}},
        {peekA, Input::eventDismissedExternally(idB), std::nullopt},
        {expandedHoverCarryingA, Input::eventDismissedExternally(idA), std::nullopt},
        // Activation.
        {hidden, Input::activate(), Accepted{Mode::compact(), {}, {}, {}}},
        {compact, Input::activate(), std::nullopt},
        {peekA, Input::activate(), std::nullopt},
        {expandedClick, Input::activate(), std::nullopt},
        {pinnedHover, Input::activate(), std::nullopt},
        {hidden, Input::deactivate(), std::nullopt},
        {compact, Input::deactivate(), Accepted{Mode::hidden(), {Effect::cancelPeekTimeout()}, {}, {}}},
        {peekA, Input::deactivate(), Accepted{Mode::hidden(), {Effect::cancelPeekTimeout()}, {}, {}}},
        {expandedHoverCarryingA, Input::deactivate(), Accepted{Mode::hidden(), {Effect::cancelPeekTimeout()}, {}, {}}},
        {pinnedHotkeyCarryingA, Input::deactivate(), Accepted{Mode::hidden(), {Effect::cancelPeekTimeout()}, {}, {}}},
        // Expansion: from compact nothing is carried, from a peek its event is.
        {compact, Input::hoverEntered(), Accepted{Mode::expanded(), {}, ExpansionSource::hover, {}}},
        {peekA, Input::hoverEntered(),
         Accepted{Mode::expanded(), {Effect::cancelPeekTimeout()}, ExpansionSource::hover, idA}},
        {compact, Input::clickActivated(), Accepted{Mode::expanded(), {}, ExpansionSource::click, {}}},
        {peekA, Input::clickActivated(),
         Accepted{Mode::expanded(), {Effect::cancelPeekTimeout()}, ExpansionSource::click, idA}},
        {compact, Input::hotkeyToggled(), Accepted{Mode::expanded(), {}, ExpansionSource::hotkey, {}}},
        {peekA, Input::hotkeyToggled(),
         Accepted{Mode::expanded(), {Effect::cancelPeekTimeout()}, ExpansionSource::hotkey, idA}},
        {compact, Input::dragEntered(), Accepted{Mode::expanded(), {}, ExpansionSource::drag, {}}},
        {peekA, Input::dragEntered(),
         Accepted{Mode::expanded(), {Effect::cancelPeekTimeout()}, ExpansionSource::drag, idA}},
        {hidden, Input::hoverEntered(), std::nullopt},
        {hidden, Input::clickActivated(), std::nullopt},
        {hidden, Input::hotkeyToggled(), std::nullopt},
        {hidden, Input::dragEntered(), std::nullopt},
        {expandedHover, Input::hoverEntered(), std::nullopt},
        {expandedHover, Input::clickActivated(), std::nullopt},
        {expandedHover, Input::dragEntered(), std::nullopt},
        {pinnedHover, Input::clickActivated(), std::nullopt},
        // Collapse: the carried event completes first, then focus returns.
        {expandedHover, Input::hoverExited(), Accepted{Mode::compact(), {}, {}, {}}},
        {expandedHoverCarryingA, Input::hoverExited(),
         Accepted{Mode::compact(), {Effect::completePresentation(idA)}, {}, {}}},
        {expandedClick, Input::hoverExited(), std::nullopt},
        {pinnedHover, Input::hoverExited(), std::nullopt},
        {compact, Input::hoverExited(), std::nullopt},
        {expandedHotkey, Input::hotkeyToggled(),
         Accepted{Mode::compact(), {Effect::returnFocusToPreviousApp()}, {}, {}}},
        {expandedHoverCarryingA, Input::hotkeyToggled(),
         Accepted{Mode::compact(), {Effect::completePresentation(idA), Effect::returnFocusToPreviousApp()}, {}, {}}},
        {pinnedHover, Input::hotkeyToggled(), Accepted{Mode::compact(), {Effect::returnFocusToPreviousApp()}, {}, {}}},
        {peekA, Input::escapePressed(),
         Accepted{Mode::compact(), {Effect::cancelPeekTimeout(), Effect::completePresentation(idA)}, {}, {}}},
        {expandedClick, Input::escapePressed(),
         Accepted{Mode::compact(), {Effect::returnFocusToPreviousApp()}, {}, {}}},
        {pinnedHotkeyCarryingA, Input::escapePressed(),
         Accepted{Mode::compact(), {Effect::completePresentation(idA), Effect::returnFocusToPreviousApp()}, {}, {}}},
        {compact, Input::escapePressed(), std::nullopt},
        {hidden, Input::escapePressed(), std::nullopt},
        {expandedClick, Input::collapseRequested(), Accepted{Mode::compact(), {}, {}, {}}},
        {expandedHotkey, Input::collapseRequested(),
         Accepted{Mode::compact(), {Effect::returnFocusToPreviousApp()}, {}, {}}},
        {pinnedHotkeyCarryingA, Input::collapseRequested(),
         Accepted{Mode::compact(), {Effect::completePresentation(idA), Effect::returnFocusToPreviousApp()}, {}, {}}},
        {pinnedHover, Input::collapseRequested(), Accepted{Mode::compact(), {}, {}, {}}},
        {compact, Input::collapseRequested(), std::nullopt},
        {peekA, Input::collapseRequested(), std::nullopt},
        // Pinning keeps the source and the carried event.
        {expandedHoverCarryingA, Input::pinToggled(), Accepted{Mode::pinned(), {}, ExpansionSource::hover, idA}},
        {pinnedHotkeyCarryingA, Input::pinToggled(), Accepted{Mode::expanded(), {}, ExpansionSource::hotkey, idA}},
        {compact, Input::pinToggled(), std::nullopt},
        {peekA, Input::pinToggled(), std::nullopt},
        // Drags.
        {expandedDrag, Input::dragExited(), Accepted{Mode::compact(), {}, {}, {}}},
        {expandedHover, Input::dragExited(), std::nullopt},
        {pinnedDrag, Input::dragExited(), std::nullopt},
        {expandedDrag, Input::dropCompleted(), Accepted{Mode::expanded(), {}, ExpansionSource::hover, {}}},
        {expandedClick, Input::dropCompleted(), std::nullopt},
        {pinnedDrag, Input::dropCompleted(), std::nullopt},
        {compact, Input::dropCompleted(), std::nullopt},
    };
    return table;
}

TEST(HUDStateMachineTests, answersEveryInputByItsTransitionTable) {
    for (const Case& c : cases()) {
        // The kind appears as its number, so read the enum to find the input that failed.
        SCOPED_TRACE(c.start.name + " <- input " + std::to_string(static_cast<int>(c.input.kind())));
        HUDStateMachine machine = machineAt(c.start);
        // Taken before the input is applied, because it supplies both the transition's starting
        // mode and the state an ignored input must preserve.
        const HUDStateMachine before = machine;

        const std::optional<HUDTransition> transition = machine.apply(c.input);

        if (!c.expected) {
            EXPECT_FALSE(transition.has_value());
            // Compares whole machines, so an ignored input that quietly changed the source or the
            // carried event would be caught even with the mode unchanged.
            EXPECT_EQ(machine, before);
            continue;
        }
        // Fatal, since the optional is dereferenced next; the rows after a failure here are not
        // run.
        ASSERT_TRUE(transition.has_value());
        // The extra parentheses keep the macro from splitting the braced initializer at its
        // commas.
        EXPECT_EQ(*transition, (HUDTransition{before.mode(), c.expected->to, c.expected->effects}));
        EXPECT_EQ(machine.mode(), c.expected->to);
        EXPECT_EQ(machine.expansionSource(), c.expected->source);
        EXPECT_EQ(machine.carriedEventID(), c.expected->carried);
        // An event with its own duration must not overwrite the default: after the four-second
        // rows it is still 2500 ms.
        EXPECT_EQ(machine.defaultPeekDuration(), defaultPeek);
    }
}

// Follows idA from peek to expanded, pinned, expanded again and finally compact. Its completion is
// reported at the collapse, not when the peek gives way to the expansion.
TEST(HUDStateMachineTests, carriesAPeekThroughAnExpansionUntilTheIslandCollapses) {
    HUDStateMachine machine = machineAt(peekA);

    ASSERT_TRUE(machine.apply(Input::clickActivated()));
    ASSERT_TRUE(machine.apply(Input::pinToggled()));
    ASSERT_TRUE(machine.apply(Input::pinToggled()));
    const auto collapse = machine.apply(Input::collapseRequested());

    ASSERT_TRUE(collapse.has_value());
    // Completion is the sole effect because the expansion began with a click; one begun by hotkey
    // would also return focus.
    EXPECT_EQ(collapse->effects, std::vector<HUDEffect>{Effect::completePresentation(idA)});
    // A later expansion from compact carries nothing.
    ASSERT_TRUE(machine.apply(Input::hotkeyToggled()));
    // Has to be read while the machine is still expanded, as the collapse below would clear a
    // carried event and hide a leftover idA.
    EXPECT_EQ(machine.carriedEventID(), std::nullopt);
    EXPECT_EQ(machine.apply(Input::hotkeyToggled())->effects,
              std::vector<HUDEffect>{Effect::returnFocusToPreviousApp()});
}

// After the drop the pointer takes over from the drag: a late drag exit must be ignored, and
// leaving by hover then closes the expansion, which it would not do for a drag source.
TEST(HUDStateMachineTests, aDropTurnsADragExpansionIntoAHoverExpansion) {
    HUDStateMachine machine = machineAt(expandedDrag);

    ASSERT_TRUE(machine.apply(Input::dropCompleted()));

    EXPECT_FALSE(machine.apply(Input::dragExited()));
    const auto exit = machine.apply(Input::hoverExited());
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->to, Mode::compact());
}

// The duration is changed after the machine has reached compact, and the event has none of its
// own. The timeout must therefore be seven seconds and not the 2500 ms given at construction.
TEST(HUDStateMachineTests, presentationsUseTheDefaultPeekDurationInForceWhenTheyApply) {
    HUDStateMachine machine = machineAt(compact);
    machine.setDefaultPeekDuration(Duration::seconds(7));

    const auto transition = machine.apply(Input::eventPresented(idA, std::nullopt));

    ASSERT_TRUE(transition.has_value());
    EXPECT_EQ(transition->effects, std::vector<HUDEffect>{Effect::schedulePeekTimeout(idA, Duration::seconds(7))});
}

TEST(HUDStateMachineTests, peeksAreEqualOnlyWithEqualEventIDs) {
    EXPECT_EQ(Mode::peek(idA), Mode::peek(idA));
    EXPECT_NE(Mode::peek(idA), Mode::peek(idB));
    // Equality must look at the kind of mode as well as the ID, so a peek with a
    // default-constructed ID is still no compact mode.
    EXPECT_NE(Mode::peek(Uuid()), Mode::compact());
    EXPECT_EQ(Mode::peek(idA).peekEventID(), idA);
    EXPECT_EQ(Mode::expanded().peekEventID(), std::nullopt);
}

}  // namespace
}  // namespace nimbrel
