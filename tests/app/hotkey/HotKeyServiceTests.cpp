/*
 * Drives the hot key service against a recording key grab client and compares the exact order of
 * grabs and releases it asked for. A test chooses which keys the client refuses, then checks the
 * returned error, the current combination and the recorded calls together. Further tests cover the
 * failure kept for the settings, reserved combinations, the default combination, and what the
 * client is left with once the service is destroyed.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/hotkey/HotKeyService.h"
#include "core/settings/HotKeyFormatting.h"
#include "platform/hotkey/UnavailableGlobalKeyGrabClient.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// Records what the service asks of the desktop; combinations in `taken` are held by another program.
class RecordingKeyGrabClient final : public GlobalKeyGrabClient {
public:
    std::vector<std::string> calls;
    // Matched by key code alone: with 49 in the set, a combination on that key is refused whatever
    // its modifiers.
    std::set<std::uint32_t> takenKeys;
    std::function<void()> onPress;

    KeyGrabResult grab(const HotKeyCombination& combination) override {
        // Recorded before the outcome is decided, so a refused grab shows up in the list too.
        calls.push_back("grab " + std::to_string(combination.keyCode));
        if (takenKeys.contains(combination.keyCode)) {
            return {KeyGrabResult::Status::inUse, 10};
        }
        // The default result counts as success: apply() then reports no error.
        return {};
    }
    void release() override { calls.emplace_back("release"); }
    void listen(std::function<void()> handler) override { onPress = std::move(handler); }
    void stopListening() override { onPress = nullptr; }
    // Listening lasts exactly as long as a handler is stored, so passing an empty function to
    // listen() counts as not listening.
    bool isListening() const override { return onPress != nullptr; }
};

// The second number is a sum of modifier bits: 0x300 is 0x100 (command) plus 0x200 (shift), and
// 0x1800 is 0x1000 (control) plus 0x800 (option).
constexpr HotKeyCombination optionSpace{49, 0x800};
constexpr HotKeyCombination commandShiftK{40, 0x300};
constexpr HotKeyCombination controlOptionJ{38, 0x1800};

struct HotKeyServiceTest : ::testing::Test {
    std::shared_ptr<RecordingKeyGrabClient> grabs = std::make_shared<RecordingKeyGrabClient>();
    // An optional, so that a test can destroy the service early and still look at the client
    // through the fixture's own reference.
    std::optional<HotKeyService> service{std::in_place, grabs};
};

TEST_F(HotKeyServiceTest, RegistersReplacesAndUnregisters) {
    // With none registered there is nothing to release, so the client must not be called at all.
    EXPECT_EQ(service->apply(std::nullopt), std::nullopt);
    EXPECT_TRUE(grabs->calls.empty());

    EXPECT_EQ(service->apply(optionSpace), std::nullopt);
    EXPECT_EQ(service->apply(optionSpace), std::nullopt);  // already registered: nothing asked
    EXPECT_EQ(service->apply(commandShiftK), std::nullopt);
    EXPECT_EQ(service->current(), commandShiftK);
    EXPECT_EQ(service->apply(std::nullopt), std::nullopt);
    EXPECT_EQ(service->current(), std::nullopt);
    // The first "release" belongs to the replacement of 49 by 40, the second to the removal of 40.
    EXPECT_EQ(grabs->calls, (std::vector<std::string>{"grab 49", "release", "grab 40", "release"}));
    // The press handler stays while no combination is registered.
    EXPECT_TRUE(grabs->isListening());
}

TEST_F(HotKeyServiceTest, ACombinationInUseGivesConflictAndPutsThePreviousBack) {
    ASSERT_EQ(service->apply(optionSpace), std::nullopt);
    grabs->takenKeys = {40};
    EXPECT_EQ(service->apply(commandShiftK), HotKeyError::conflict());
    EXPECT_EQ(service->current(), optionSpace);
    // Key 49 is grabbed twice: the old combination is released before the new one is tried, so a
    // refusal means that the old one has to be grabbed again.
    EXPECT_EQ(grabs->calls, (std::vector<std::string>{"grab 49", "release", "grab 40", "grab 49"}));

    // Both refused: none is registered, and the error is the new one's.
    grabs->takenKeys = {38, 49};
    // Key 49 becomes taken while the service still holds it. It is lost through the release that
    // comes before trying 38, and the attempt to get it back is refused as well.
    grabs->calls.clear();
    EXPECT_EQ(service->apply(controlOptionJ), HotKeyError::conflict());
    EXPECT_EQ(service->current(), std::nullopt);
    EXPECT_EQ(grabs->calls, (std::vector<std::string>{"release", "grab 38", "grab 49"}));

    // With none registered before, a refused one leaves none.
    EXPECT_EQ(service->apply(commandShiftK), std::nullopt);
    ASSERT_EQ(service->apply(std::nullopt), std::nullopt);
    // The taken keys are still 38 and 49, so 40 could be registered above while 49 is refused
    // here, this time with no earlier combination to go back to.
    EXPECT_EQ(service->apply(optionSpace), HotKeyError::conflict());
    EXPECT_EQ(service->current(), std::nullopt);
}

// Follows failure() through both ways of setting a combination: applySettings() leaves its error
// there, and a success through either applySettings() or setHotkey() clears it.
TEST_F(HotKeyServiceTest, TheSettingsFailureIsKeptUntilACombinationIsRegistered) {
    grabs->takenKeys = {40};
    EXPECT_EQ(service->applySettings(commandShiftK), HotKeyError::conflict());
    EXPECT_EQ(service->failure(), HotKeyError::conflict());

    // A combination the person chose that is refused leaves the failure as it was.
    grabs->takenKeys = {40, 38};
    EXPECT_EQ(service->setHotkey(controlOptionJ), HotKeyError::conflict());
    EXPECT_EQ(service->failure(), HotKeyError::conflict());

    EXPECT_EQ(service->setHotkey(optionSpace), std::nullopt);
    EXPECT_EQ(service->failure(), std::nullopt);

    // Key 40 is still taken, so the failure is set again and the success after it has something to
    // clear.
    EXPECT_EQ(service->applySettings(commandShiftK), HotKeyError::conflict());
    grabs->takenKeys.clear();
    EXPECT_EQ(service->applySettings(commandShiftK), std::nullopt);
    EXPECT_EQ(service->failure(), std::nullopt);
}

// A desktop without a key grab for the whole desktop: no combination is had, and the settings say why.
TEST(HotKeyServiceWithoutAKeyGrab, EveryCombinationIsUnavailableAndTheFailureSaysSo) {
    HotKeyService service(std::make_shared<UnavailableGlobalKeyGrabClient>());
    EXPECT_EQ(service.applySettings(optionSpace), HotKeyError::unavailable());
    EXPECT_EQ(service.failure(), HotKeyError::unavailable());
    EXPECT_EQ(service.setHotkey(commandShiftK), HotKeyError::unavailable());
    EXPECT_EQ(service.current(), std::nullopt);
    EXPECT_EQ(service.apply(std::nullopt), std::nullopt) << "no combination asks nothing of the desktop";
}

struct ReservedCase {
    const char* name;
    HotKeyCombination combination;
    bool reserved;
};

class HotKeyReservation : public HotKeyServiceTest, public ::testing::WithParamInterface<ReservedCase> {};

TEST_P(HotKeyReservation, WeakAndSystemCombinationsAreRefusedUntouched) {
    // Registering a combination first lets the test tell a refusal that touches nothing from one
    // that releases and grabs again.
    ASSERT_EQ(service->apply(optionSpace), std::nullopt);
    grabs->calls.clear();
    const std::optional<HotKeyError> error = service->apply(GetParam().combination);
    // Comparing with the flag covers both outcomes in one body. For commandQ, {12, 0x100}, the
    // error is reserved, no call is made and optionSpace stays. For commandShiftQ, {12, 0x300},
    // calls are made and it becomes the current one.
    EXPECT_EQ(error == HotKeyError::reserved(), GetParam().reserved);
    EXPECT_EQ(grabs->calls.empty(), GetParam().reserved);
    EXPECT_EQ(service->current(), GetParam().reserved ? optionSpace : GetParam().combination);
}

// The reserved set differs from the desktop bindings listed further down: {49, 0x300} is not
// reserved here, although that list has it as Shift+Super+Space.
INSTANTIATE_TEST_SUITE_P(
    Combinations, HotKeyReservation,
    ::testing::Values(
        ReservedCase{"shiftSpace", {49, 0x200}, true}, ReservedCase{"bareLetter", {0, 0}, true},
        ReservedCase{"commandQ", {12, 0x100}, true}, ReservedCase{"commandW", {13, 0x100}, true},
        ReservedCase{"commandH", {4, 0x100}, true}, ReservedCase{"commandTab", {48, 0x100}, true},
        ReservedCase{"commandSpace", {49, 0x100}, true}, ReservedCase{"commandOptionSpace", {49, 0x900}, true},
        ReservedCase{"controlSpace", {49, 0x1000}, true}, ReservedCase{"controlOptionSpace", {49, 0x1800}, true},
        ReservedCase{"commandShiftQ", {12, 0x300}, false}, ReservedCase{"commandShiftSpace", {49, 0x300}, false},
        ReservedCase{"commandControlSpace", {49, 0x1100}, false}),
    testing_support::CaseName());

// What the common desktops and window managers (openbox, GNOME, KDE, Xfce) bind by default: the window
// menu, window and workspace switching, input sources, terminal, lock and desktop keys.
constexpr std::array<HotKeyCombination, 12> desktopBindings{{
    {49, 0x800},   // Alt+Space
    {49, 0x100},   // Super+Space
    {49, 0x300},   // Shift+Super+Space
    {49, 0x1000},  // Ctrl+Space
    {48, 0x800},   // Alt+Tab
    {48, 0x100},   // Super+Tab
    {17, 0x1800},  // Ctrl+Alt+T
    {37, 0x1800},  // Ctrl+Alt+L
    {2, 0x1800},   // Ctrl+Alt+D
    {2, 0x100},    // Super+D
    {14, 0x100},   // Super+E
    {37, 0x100},   // Super+L
}};

TEST_F(HotKeyServiceTest, TheDefaultIsACombinationTheDesktopsLeaveFree) {
    const HotKeyCombination fallback = HotKeyCombination::defaultToggleIsland();
    for (const HotKeyCombination& bound : desktopBindings) {
        EXPECT_NE(fallback, bound) << HotKeyFormatting::display(bound);
    }
    // Being absent from the list is not enough, as the service must accept the default too. No key
    // is taken here, so the client cannot cause a conflict.
    EXPECT_EQ(service->apply(fallback), std::nullopt);
}

TEST_F(HotKeyServiceTest, PressesCallTheHandlerUntilTheServiceGoes) {
    int presses = 0;
    service->setOnHotKey([&] { ++presses; });
    ASSERT_EQ(service->apply(optionSpace), std::nullopt);
    // Calls the function that the service gave to listen(), which stands in for a real key press.
    grabs->onPress();
    EXPECT_EQ(presses, 1);

    service.reset();
    // A handler left in the client would outlive the service it was made for, so destruction has
    // to remove it as well as release the grab.
    EXPECT_FALSE(grabs->isListening());
    EXPECT_EQ(grabs->calls.back(), "release");
}

}  // namespace
}  // namespace nimbrel
