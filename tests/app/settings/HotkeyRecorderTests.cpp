/*
 * Checks how a shortcut is recorded and how Qt keys become the codes that are stored. On begin the
 * recorder model asks an installer for a key monitor; a press from that monitor goes to the commit
 * callback, whose optional error decides between success and a message. The fake monitors count
 * what is installed and let a test press keys, so each test can see that a finished recording
 * leaves no monitor behind. The last test covers the translation by itself, from a table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/settings/HotKeyPressTranslation.h"
#include "app/settings/HotkeyRecorderModel.h"
#include "tests/app/settings/FakeKeyMonitors.h"

namespace nimbrel {
namespace {

// Joins a model to fake monitors and logs what it commits. The commit callback captures this, so a
// fixture must not be copied or moved.
struct RecorderFixture {
    RecorderFixture() {
        model->setCommit([this](const HotKeyCombination& combination) {
            committed.push_back(combination);
            return answer;
        });
    }
    // Declared before the model, whose initialiser calls installer() on it; being destroyed in
    // reverse order, the model also goes first.
    FakeKeyMonitors monitors;
    std::shared_ptr<HotkeyRecorderModel> model = std::make_shared<HotkeyRecorderModel>(monitors.installer());
    std::vector<HotKeyCombination> committed;
    // Empty by default, which accepts the combination. A test that wants a refusal sets it before
    // the press.
    std::optional<HotKeyError> answer;
};

TEST(HotkeyRecorderModelTest, OneKeyPressIsCommittedAndEndsTheRecording) {
    RecorderFixture f;
    f.model->begin();
    f.model->begin();  // one recording at a time
    EXPECT_TRUE(f.model->isRecording().value());
    // The second begin neither installs another monitor nor stops the first recording.
    EXPECT_EQ(f.monitors.installed, 1);
    // In the table of the translation test, 40 with 0x300 is Super-Shift-K.
    f.monitors.press(40, 0x300);
    EXPECT_EQ(f.committed, (std::vector{HotKeyCombination{40, 0x300}}));
    EXPECT_FALSE(f.model->isRecording().value());
    EXPECT_EQ(f.monitors.installed, 0);
    EXPECT_EQ(f.model->errorText().value(), std::nullopt);
}

TEST(HotkeyRecorderModelTest, EscapeCancelsWithoutCommittingAndTheButtonEndsARecording) {
    RecorderFixture f;
    f.model->begin();
    // Escape has to end the first recording, or the begin after it would be ignored and end()
    // would be tested on the wrong one.
    f.monitors.press(HotkeyRecorderModel::escapeKeyCode);
    f.model->begin();
    f.model->end();
    EXPECT_TRUE(f.committed.empty());
    EXPECT_FALSE(f.model->isRecording().value());
    EXPECT_EQ(f.monitors.installed, 0);
    EXPECT_EQ(f.model->errorText().value(), std::nullopt);
}

TEST(HotkeyRecorderModelTest, EachRefusalShowsItsMessageUntilTheNextRecording) {
    struct Case {
        HotKeyError error;
        std::string_view message;
    };
    const Case cases[] = {
        {HotKeyError::reserved(), "That combination is reserved. Use at least Ctrl, Alt or Super plus a key."},
        {HotKeyError::conflict(), "That combination is already taken by another app or the system."},
        {HotKeyError::registrationFailed(-9878), "Could not register the shortcut. The previous one was kept."},
        {HotKeyError::unavailable(), "Global shortcuts are not available on this desktop."},
    };
    // A new fixture for each case, so that no message is left over from the case before.
    for (const Case& c : cases) {
        RecorderFixture f;
        f.answer = c.error;
        f.model->begin();
        f.monitors.press(40);
        EXPECT_EQ(f.model->errorText().value(), c.message);
        EXPECT_FALSE(f.model->isRecording().value());
        f.model->end();  // the message outlives the end of the recording
        EXPECT_EQ(f.model->errorText().value(), c.message);
        f.model->begin();
        EXPECT_EQ(f.model->errorText().value(), std::nullopt);
    }
}

TEST(HotkeyRecorderModelTest, AKeyWithoutACodeOrTakenByAnotherProgramIsRefusedWithoutAsking) {
    RecorderFixture f;
    f.model->begin();
    // Without a key code there is no combination to offer, so the model shows the registration
    // message and the callback is not called.
    f.monitors.press(std::nullopt, 0x100);
    EXPECT_TRUE(f.committed.empty());
    EXPECT_EQ(f.model->errorText().value(), HotkeyRecorderModel::message(HotKeyError::registrationFailed(0)));

    f.model->begin();
    // Copied out first, because the press ends the recording and removes the monitor that holds
    // the handler.
    const auto handler = f.monitors.current->handler;
    // The true marks a key that another program has taken. This press lacks a code as well, yet
    // the conflict message is expected, so the mark has to win over the missing code.
    handler(HotKeyPress{std::nullopt, 0, true});
    EXPECT_TRUE(f.committed.empty());
    EXPECT_FALSE(f.model->isRecording().value());
    EXPECT_EQ(f.monitors.installed, 0);
    EXPECT_EQ(f.model->errorText().value(), HotkeyRecorderModel::message(HotKeyError::conflict()));
}

TEST(HotkeyRecorderModelTest, AMissingMonitorKeepsRecordingUntilEnded) {
    RecorderFixture f;

    // The installer now supplies no monitor. Recording still starts, and since no key can arrive,
    // end() is what finishes it.
    f.monitors.refuses = true;
    f.model->begin();
    EXPECT_TRUE(f.model->isRecording().value());
    f.model->end();
    EXPECT_FALSE(f.model->isRecording().value());
}

TEST(HotkeyRecorderModelTest, AMonitorOutlivingItsModelReachesNothing) {
    FakeKeyMonitors monitors;
    auto model = std::make_shared<HotkeyRecorderModel>(monitors.installer());
    int commits = 0;
    model->setCommit([&](const HotKeyCombination&) {
        ++commits;
        return std::nullopt;
    });
    model->begin();
    auto* monitor = monitors.current;
    // The handler holds the model weakly: calling it after the model is gone does nothing.
    const auto handler = monitor->handler;
    // The test's only owning pointer, so the model is destroyed here. The press that follows would
    // be committed if the handler kept the model alive.
    model.reset();
    handler({40, 0x100});
    EXPECT_EQ(commits, 0);
}

TEST(HotKeyPressTranslationTest, KeysAndModifiersBecomeTheStoredCodes) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        // Optional because 0 is a real code, that of the A key, and so cannot stand for a key
        // without one.
        std::optional<std::uint32_t> keyCode;
        std::uint32_t mask;
    };
    // The masks add up from one bit per modifier: Super 0x100, Shift 0x200, Alt 0x800 and Control
    // 0x1000. All four make 0x1b00, and Super with Shift makes 0x300. The keypad flag adds
    // nothing. Qt reports a shifted digit as the character typed, so the exclamation mark must
    // lead back to its digit's code.
    const Case cases[] = {
        {"Super-Shift-K", Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier, 40, 0x300},
        {"Alt-Space", Qt::Key_Space, Qt::AltModifier, 49, 0x800},
        {"Control-Alt-Shift-Super-A", Qt::Key_A,
         Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier, 0, 0x1b00},
        {"keypad and lock states ignored", Qt::Key_Enter, Qt::KeypadModifier, 36, 0},
        {"shifted digit is its digit", Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, 18, 0x1200},
        {"digit 0", Qt::Key_0, Qt::ControlModifier, 29, 0x1000},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 53, 0},
        {"function key", Qt::Key_F5, Qt::ControlModifier, 96, 0x1000},
        {"a key without a code", Qt::Key_VolumeUp, Qt::ControlModifier, std::nullopt, 0x1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HotKeyPress press = hotKeyPress(c.key, c.modifiers);
        EXPECT_EQ(press.keyCode, c.keyCode);
        // The mask is filled in even when the key has no code, as the last case shows.
        EXPECT_EQ(press.modifiers, c.mask);
    }
    // Qt reports a modifier pressed on its own as a key too, so these have to be told apart from
    // keys that can complete a combination.
    EXPECT_TRUE(isModifierKey(Qt::Key_Shift));
    EXPECT_TRUE(isModifierKey(Qt::Key_Super_L));
    EXPECT_FALSE(isModifierKey(Qt::Key_K));
}

}  // namespace
}  // namespace nimbrel
