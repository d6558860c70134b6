/*
 * Checks that a global key grab delivers presses to its listener, yields to another program's grab
 * and is given back on release or destruction. Two parties meet on one X server: the client under
 * test, and the test desktop's own connection, which types the keys and stands in for the other
 * program. Presses are counted by the listener while the test runs Qt's events. Whether the
 * combination is free is asked by trying to grab it from that second connection.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

#include "platform/executors/QtMainExecutor.h"
#include "platform/hotkey/X11GlobalKeyGrabClient.h"
#include "platform/hotkey/X11KeySymbols.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/app/x11/X11TestKeys.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using namespace x11_keys;

// Alt+Space and Alt+K.
constexpr HotKeyCombination altSpace{49, 0x800};
constexpr HotKeyCombination altK{40, 0x800};

// The desktop is declared first, so it exists before the client is created and outlives it.
// Creation may yield null, which each test rules out before using the client.
struct X11GlobalKeyGrabTest : ::testing::Test {
    X11TestDesktop desktop;
    std::unique_ptr<X11GlobalKeyGrabClient> client = X11GlobalKeyGrabClient::create(std::make_shared<QtMainExecutor>());
    int presses = 0;

    // A symbol no key types fails the test but still returns 0, as ASSERT cannot be used in a
    // function that returns a value.
    std::uint8_t key(std::uint32_t symbol) const {
        const std::optional<std::uint8_t> keycode = x11KeycodeOf(desktop.connection(), symbol);
        EXPECT_TRUE(keycode.has_value()) << "no key types " << symbol;
        return keycode.value_or(0);
    }
    // Whether the test's own client can grab Alt+Space, as another program would.
    bool anotherProgramCanGrabAltSpace() const {
        xcb_connection_t* other = desktop.connection();
        // The checked request waits for the server's verdict: an X server refuses a key and
        // modifier pair that a different client has grabbed, so no error means it was free.
        const auto error =
            xcb_request_check(other, xcb_grab_key_checked(other, 1, desktop.root(), XCB_MOD_MASK_1, key(' '),
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        const bool grabbed = error == nullptr;
        std::free(error);
        // Undone at once, and synced, so that the probe itself never blocks a later grab by the
        // client.
        xcb_ungrab_key(other, key(' '), desktop.root(), XCB_MOD_MASK_1);
        desktop.sync();
        return grabbed;
    }
};

TEST_F(X11GlobalKeyGrabTest, APressOfTheGrabbedCombinationReachesTheListenerWhateverTheLockKeys) {
    ASSERT_NE(client, nullptr);
    client->listen([this] { ++presses; });
    ASSERT_EQ(client->grab(altSpace), KeyGrabResult{});

    desktop.pressKeys({key(altKey), key(' ')});
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return presses == 1; }));
    // X matches a grab's modifiers exactly, so with the lock on, a grab of Alt+Space alone would
    // miss this press.
    desktop.pressKeys({key(capsLockKey)});  // Caps Lock on
    desktop.pressKeys({key(altKey), key(' ')});
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return presses == 2; }));
    desktop.pressKeys({key(capsLockKey)});  // and off again

    // Space alone is not the combination.
    desktop.pressKeys({key(' ')});
    // This press marks the end of the wait: had Space alone counted, the total would be 4 instead
    // of 3.
    desktop.pressKeys({key(altKey), key(' ')});
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return presses >= 3; }));
    desktop.waitForQt();
    EXPECT_EQ(presses, 3);
}

TEST_F(X11GlobalKeyGrabTest, ACombinationAnotherProgramHoldsIsInUseAndLeftToIt) {
    ASSERT_NE(client, nullptr);
    xcb_connection_t* other = desktop.connection();
    // Only the Caps Lock variant is taken, so the client's grab must fail as a whole although
    // plain Alt+Space is free.
    xcb_grab_key(other, 1, desktop.root(), XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK, key(' '), XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    desktop.sync();

    EXPECT_EQ(client->grab(altSpace).status, KeyGrabResult::Status::inUse);
    // None of its lock-key variants stayed grabbed: the other program may take the plain one.
    xcb_ungrab_key(other, key(' '), desktop.root(), XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK);
    desktop.sync();
    EXPECT_TRUE(anotherProgramCanGrabAltSpace());
    EXPECT_EQ(client->grab(altK), KeyGrabResult{});
}

TEST_F(X11GlobalKeyGrabTest, ReleaseAndTheDestructorGiveTheCombinationBack) {
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->grab(altSpace), KeyGrabResult{});
    // Shows that the probe notices a held grab, without which the checks after release would prove
    // nothing.
    EXPECT_FALSE(anotherProgramCanGrabAltSpace());
    client->release();
    EXPECT_TRUE(anotherProgramCanGrabAltSpace());

    client->listen([this] { ++presses; });
    ASSERT_EQ(client->grab(altSpace), KeyGrabResult{});
    // Destroyed while still listening and holding the grab, with no release before it.
    client.reset();
    EXPECT_TRUE(anotherProgramCanGrabAltSpace());
}

TEST_F(X11GlobalKeyGrabTest, AKeyWithoutAnX11FormIsAFailure) {
    ASSERT_NE(client, nullptr);
    // The modifier value is that of the combinations grabbed above, so the key alone causes the
    // failure.
    EXPECT_EQ(client->grab(HotKeyCombination{122, 0x800}), (KeyGrabResult{KeyGrabResult::Status::failed, 0}));
}

}  // namespace
}  // namespace nimbrel
