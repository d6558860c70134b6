// The timers section's rules: what it shows, its live buttons, when the editor closes, when it is shown.
#include "core/system/SystemTimerSectionPresentation.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

namespace Presentation = SystemTimerSectionPresentation;
using SectionContent = SystemTimerSectionContent;
using TimerPhase = TimerSnapshot::Phase;

// Taken together the rows fix an order of precedence: sourcesPaused wins over everything, even a
// feature that is off; then featureOn = false gives off; then a source not yet enabled gives
// collecting; then a running or paused timer gives live; and only after that does editorPresented
// choose between editor and quickTimers. A new kind of content needs its place in this order, with
// rows that set the flags it must beat.
TEST(SystemTimerSectionPresentationTest, ContentFollowsTheSettingsTheSourceAndThePhase) {
    struct Case {
        SystemTimerSectionState state;
        SectionContent content;
    };
    // Rows leave out editorPresented and sourcesPaused where they should be off, so the
    // expectations lean on the state's defaults for those two fields.
    const Case cases[] = {
        // Switched on, the source not started yet: whatever the phase and the editor.
        {{.featureOn = true, .sourceEnabled = false, .phase = TimerPhase::running, .editorPresented = true},
         SectionContent::collecting},
        {{.featureOn = true, .sourceEnabled = true, .phase = TimerPhase::idle, .editorPresented = true},
         SectionContent::editor},
        {{.featureOn = true, .sourceEnabled = true, .phase = TimerPhase::idle}, SectionContent::quickTimers},
        // A finished timer is not live.
        {{.featureOn = true, .sourceEnabled = true, .phase = TimerPhase::finished}, SectionContent::quickTimers},
        {{.featureOn = true, .sourceEnabled = true, .phase = TimerPhase::running, .editorPresented = true},
         SectionContent::live},
        {{.featureOn = true, .sourceEnabled = true, .phase = TimerPhase::paused}, SectionContent::live},
        // Switched off in the settings while the source still runs a timer.
        {{.featureOn = false, .sourceEnabled = true, .phase = TimerPhase::running, .editorPresented = true},
         SectionContent::off},
        {{.featureOn = false, .sourceEnabled = false, .phase = TimerPhase::idle}, SectionContent::off},
        // Safe mode: the source never starts, and nothing waits for it or leads to its switch.
        {{.featureOn = true, .sourceEnabled = false, .phase = TimerPhase::idle, .sourcesPaused = true},
         SectionContent::paused},
        {{.featureOn = true, .sourceEnabled = false, .phase = TimerPhase::running, .sourcesPaused = true},
         SectionContent::paused},
        {{.featureOn = false, .sourceEnabled = false, .phase = TimerPhase::idle, .sourcesPaused = true},
         SectionContent::paused},
    };
    for (const Case& c : cases) {
        // On a failure the five inputs are printed run together in the order of the state's
        // fields, with the phase as its integer value, which tells the rows apart.
        EXPECT_EQ(Presentation::content(c.state), c.content)
            << c.state.featureOn << c.state.sourceEnabled << static_cast<int>(c.state.phase) << c.state.editorPresented
            << c.state.sourcesPaused;
    }
}

// The position in the result carries meaning: slot 0 toggles between pause and resume, slot 1
// extends, slot 2 cancels. The action is an optional beside the symbol and label, so a slot can
// exist without anything to dispatch.
TEST(SystemTimerSectionPresentationTest, LiveButtonsActForThePhaseTheyWereBuiltIn) {
    const auto running = Presentation::liveActions(TimerPhase::running);
    EXPECT_EQ(running[0].symbol, "pause.fill");
    EXPECT_EQ(running[0].label, "Pause");
    EXPECT_EQ(running[0].action->kind, HUDActionKind::timerPause());
    EXPECT_EQ(running[1].label, "Add one minute");
    EXPECT_EQ(running[1].action->kind, HUDActionKind::timerExtend(Duration::seconds(60)));
    EXPECT_EQ(running[2].symbol, "stop.fill");
    EXPECT_EQ(running[2].action->kind, HUDActionKind::timerCancel());

    const auto paused = Presentation::liveActions(TimerPhase::paused);
    EXPECT_EQ(paused[0].symbol, "play.fill");
    EXPECT_EQ(paused[0].label, "Resume");
    EXPECT_EQ(paused[0].action->kind, HUDActionKind::timerResume());
    EXPECT_EQ(paused[1].action->kind, HUDActionKind::timerExtend(Duration::seconds(60)));
    EXPECT_EQ(Presentation::liveCaption(TimerPhase::paused), "Paused");
    EXPECT_EQ(Presentation::liveCaption(TimerPhase::running), "Timer");

    // Phases with no live timer still yield all three slots, so callers can index them without
    // checking the phase. Slot 0 offers pause while running and resume in the other three phases;
    // the extend slot is the one that loses its action.
    for (const TimerPhase other : {TimerPhase::idle, TimerPhase::finished}) {
        const auto actions = Presentation::liveActions(other);
        EXPECT_EQ(actions[0].action->kind, HUDActionKind::timerResume());
        EXPECT_FALSE(actions[1].action.has_value()) << "nothing to extend";
        EXPECT_EQ(actions[2].action->kind, HUDActionKind::timerCancel());
    }
}

TEST(SystemTimerSectionPresentationTest, PresetsStartTheirMinutesUnderTheirOwnId) {
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(Presentation::presetMinutes, (std::array{5, 10, 25}));
    const HUDActionDescriptor ten = Presentation::presetStart(10);
    // The id ends in the minutes, which keeps the presets distinct, while the action carries
    // seconds: 10 minutes become 600.
    EXPECT_EQ(ten.id, "system.timer.start.10");
    EXPECT_EQ(ten.kind, HUDActionKind::timerStart(Duration::seconds(600)));
}

TEST(SystemTimerSectionPresentationTest, TheEditorClosesWhenTheFeatureTurnsOffOrATimerBecomesLive) {
    // The phase is left at its default, which has to be a non-live one for the transitions below
    // to mean anything. The other states are copies that differ from this one in a single field.
    const SystemTimerSectionState idle{.featureOn = true, .sourceEnabled = true, .editorPresented = true};
    SystemTimerSectionState running = idle;
    running.phase = TimerPhase::running;
    SystemTimerSectionState paused = idle;
    paused.phase = TimerPhase::paused;
    SystemTimerSectionState off = idle;
    off.featureOn = false;
    // The arguments are the state before and the state after. The rule looks at the change between
    // them, so a condition that already held before does not close the editor again.
    EXPECT_TRUE(Presentation::closesEditor(idle, running));
    EXPECT_TRUE(Presentation::closesEditor(idle, off));
    EXPECT_FALSE(Presentation::closesEditor(running, paused)) << "live already";
    EXPECT_FALSE(Presentation::closesEditor(idle, idle));
    // Two things change at once here: the feature comes on and the phase goes from its default to
    // running. The start of the live timer decides, since the next line shows that turning the
    // feature on does not close the editor by itself.
    EXPECT_TRUE(Presentation::closesEditor(off, running)) << "live begins as the feature turns on";
    EXPECT_FALSE(Presentation::closesEditor(off, idle));
}

}  // namespace
}  // namespace nimbrel
