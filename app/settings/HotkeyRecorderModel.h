#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/hotkey/HotKeyError.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/settings/HotKeyCombination.h"

namespace nimbrel {

// One key pressed while recording: the key's code in a HotKeyCombination's table (none for a key that has
// no code there) and the modifier mask held with it; or a press that a key grab of another program took
// before the program's windows saw it, whose key is not known.
struct HotKeyPress {
    std::optional<std::uint32_t> keyCode;
    std::uint32_t modifiers = 0;
    bool takenByAnotherProgram = false;
};

// Sees the key presses meant for the program's own windows while it lives, and keeps them from those
// windows. Removed when destroyed.
class KeyDownMonitor {
public:
    virtual ~KeyDownMonitor() = default;
};

// Installs a key-down monitor that calls the handler on the main thread with each press; nothing when
// none can be installed.
using KeyDownMonitorInstaller =
    std::function<std::unique_ptr<KeyDownMonitor>(std::function<void(const HotKeyPress&)> handler)>;

// Records a new global hot key from one key press: begin() starts listening, the next press either
// cancels (Escape), is handed to `commit`, whose refusal is kept as `errorText`, or, taken by another
// program, is refused as taken, and the recording ends. The recorder decides nothing about which combinations are
// acceptable. Main thread only.
class HotkeyRecorderModel {
public:
    static constexpr std::uint32_t escapeKeyCode = 53;

    using Commit = std::function<std::optional<HotKeyError>(const HotKeyCombination& combination)>;

    explicit HotkeyRecorderModel(KeyDownMonitorInstaller installMonitor);

    ObservableReader<bool> isRecording() const { return ObservableReader(isRecording_); }
    // The English text of the last refusal, looked up when shown; cleared only by begin().
    ObservableReader<std::optional<std::string_view>> errorText() const { return ObservableReader(errorText_); }

    // Set before each recording; called with the recorded combination.
    void setCommit(Commit commit) { commit_ = std::move(commit); }
    // Starts a recording; does nothing while a monitor is installed.
    void begin();
    // Ends a recording; safe at any time.
    void end();

    static std::string_view message(const HotKeyError& error);

private:
    void handle(const HotKeyPress& press);

    KeyDownMonitorInstaller installMonitor_;
    ObservableValue<bool> isRecording_{false};
    ObservableValue<std::optional<std::string_view>> errorText_{std::nullopt};
    Commit commit_;
    std::unique_ptr<KeyDownMonitor> monitor_;
    LifetimeGuard<HotkeyRecorderModel> lifetime_{this, "HotkeyRecorderModel"};
};

}  // namespace nimbrel
