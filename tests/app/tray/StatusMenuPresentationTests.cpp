/*
 * Runs StatusMenuPresentation::state on hand-filled inputs and compares the returned titles, notes
 * and flags of the tray menu. No menu, installer or timer is made: inputs go in, a StatusMenuState
 * comes out. Texts are checked by their key and arguments, so an expected title is the
 * untranslated pattern and not the finished sentence.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/tray/StatusMenuPresentation.h"

namespace nimbrel {
namespace {

TEST(StatusMenuPresentation, TitlesFollowTheIslandThePauseAndTheHotKey) {
    const StatusMenuState idle = StatusMenuPresentation::state({});
    EXPECT_EQ(idle.toggleTitle.key, "Turn Island Off");
    EXPECT_EQ(idle.showTitle.key, "Show Island");
    // A StatusMenuText is a key, a number and a string; with both arguments empty the key is the
    // whole title.
    EXPECT_EQ(idle.pauseTitle, (StatusMenuText{"Pause island notifications", {}, {}}));
    EXPECT_FALSE(idle.resumeVisible);

    StatusMenuInputs inputs;
    inputs.hudRuntimeEnabled = false;
    inputs.islandIsOpen = true;
    inputs.notificationsPaused = true;
    inputs.pauseRemainingMinutes = 14;
    inputs.hotkey = HotKeyCombination{49, 0x800};
    const StatusMenuState busy = StatusMenuPresentation::state(inputs);
    EXPECT_EQ(busy.toggleTitle.key, "Turn Island On");
    EXPECT_EQ(busy.showTitle.key, "Hide Island");
    EXPECT_EQ(busy.pauseTitle, (StatusMenuText{"Notifications paused · %d min", 14, {}}));
    EXPECT_TRUE(busy.resumeVisible);
    EXPECT_EQ(busy.showShortcut, "Alt+Space");
}

TEST(StatusMenuPresentation, TheUpdateItemFollowsTheInstallerAndTheFoundRelease) {
    StatusMenuInputs inputs;
    // A found version sets the title and the tooltip but does not enable the item: updateEnabled
    // stays false here.
    inputs.updates = StatusMenuUpdateInputs{false, false, "2.0 (45)"};
    const StatusMenuState found = StatusMenuPresentation::state(inputs);
    EXPECT_FALSE(found.updateEnabled);
    EXPECT_EQ(found.updateTitle, (StatusMenuText{"Update to %@…", {}, "2.0 (45)"}));
    EXPECT_EQ(found.tooltipDetail, (StatusMenuText{"Version %@ is available", {}, "2.0 (45)"}));
    EXPECT_FALSE(found.tooltipKept);

    // With both flags set the window title wins over the version, although "2.0" is still given.
    inputs.updates = StatusMenuUpdateInputs{true, true, "2.0"};
    const StatusMenuState busy = StatusMenuPresentation::state(inputs);
    EXPECT_EQ(busy.updateTitle.key, "Show update window");
    EXPECT_TRUE(busy.tooltipKept);

    // Updates given with their defaults enable the item, while the state({}) below leaves updates
    // out and gets a disabled one.
    inputs.updates = StatusMenuUpdateInputs{};
    const StatusMenuState none = StatusMenuPresentation::state(inputs);
    EXPECT_TRUE(none.updateEnabled);
    EXPECT_EQ(none.updateTitle.key, "Check for Updates…");
    EXPECT_EQ(none.tooltipDetail, std::nullopt);

    // A program without a release check offers none.
    EXPECT_FALSE(StatusMenuPresentation::state({}).updateEnabled);
}

TEST(StatusMenuPresentation, GreyedTimersSayWhyWhenTheReasonIsThePersonsToActOn) {
    struct Case {
        bool available;
        bool sourceOff;
        bool safeMode;
        std::optional<std::string_view> note;
        bool switchOffered;
    };
    // The third row sets both reasons: the source being off wins over safe mode, and only that
    // reason offers the switch.
    for (const Case& c :
         {Case{true, false, false, std::nullopt, false}, Case{false, true, false, "Timer source is off", true},
          Case{false, true, true, "Timer source is off", true},
          Case{false, false, true, "Sources are paused in safe mode", false},
          // Still starting, or ending.
          Case{false, false, false, std::nullopt, false}}) {
        StatusMenuInputs inputs;
        inputs.timerActionsAvailable = c.available;
        inputs.timerSourceOff = c.sourceOff;
        inputs.safeMode = c.safeMode;
        const StatusMenuState state = StatusMenuPresentation::state(inputs);
        SCOPED_TRACE(std::string(c.note.value_or("no note")));
        EXPECT_EQ(state.timersEnabled, c.available);
        // Compares the note's key alone, and turns a missing note into nullopt so that both sides
        // have the same type.
        EXPECT_EQ(state.timerNote ? std::optional(state.timerNote->key) : std::nullopt, c.note);
        EXPECT_EQ(state.timerSwitchOffered, c.switchOffered);
    }
}

}  // namespace
}  // namespace nimbrel
