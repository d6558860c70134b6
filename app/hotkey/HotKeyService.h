#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/hotkey/HotKeyError.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/settings/HotKeyCombination.h"
#include "platform/hotkey/GlobalKeyGrabClient.h"

namespace nimbrel {

// The one key combination that opens and closes the island from any application: registers it for
// the whole desktop, refuses weak and reserved ones, puts the previous one back when a new one cannot
// be had, and calls the hot-key handler on each press. Main thread only.
class HotKeyService {
public:
    struct ReservedCombination {
        std::uint32_t modifiers;
        std::uint32_t keyCode;
    };
    // Refused as the system's own, matched on the whole mask and the key.
    static constexpr std::array<ReservedCombination, 8> denylist{{
        {0x100, 12},   // Super+Q
        {0x100, 13},   // Super+W
        {0x100, 4},    // Super+H
        {0x100, 48},   // Super+Tab
        {0x100, 49},   // Super+Space
        {0x900, 49},   // Alt+Super+Space
        {0x1000, 49},  // Ctrl+Space
        {0x1800, 49},  // Ctrl+Alt+Space
    }};

    explicit HotKeyService(std::shared_ptr<GlobalKeyGrabClient> grabs);
    // Gives the combination back and stops listening for presses.
    ~HotKeyService();
    HotKeyService(const HotKeyService&) = delete;
    HotKeyService& operator=(const HotKeyService&) = delete;

    // Makes `combination` the registered combination, or registers none when it is absent. On an error the
    // previous combination is registered again where it can be (else none is), and the error is the new
    // combination's.
    std::optional<HotKeyError> apply(const std::optional<HotKeyCombination>& combination);
    // apply() for the combination the settings hold: its error is kept as the failure until a later
    // application of the settings, or setHotkey(), succeeds.
    std::optional<HotKeyError> applySettings(const std::optional<HotKeyCombination>& combination);
    // apply() for a combination the person chose: on success it also ends a kept failure.
    std::optional<HotKeyError> setHotkey(const std::optional<HotKeyCombination>& combination);
    // Why the settings' combination could not be registered, the last time it was applied.
    const std::optional<HotKeyError>& failure() const { return failure_; }
    // Called on each press of the registered combination.
    void setOnHotKey(std::function<void()> onHotKey) { onHotKey_ = std::move(onHotKey); }
    // Gives the combination back and stops listening; `current()` stays as it was.
    void unregisterAll();

    // The registered combination; absent when none is.
    const std::optional<HotKeyCombination>& current() const { return current_; }

private:
    std::optional<HotKeyError> registerCombination(const HotKeyCombination& combination);
    void unregisterCombination();

    std::shared_ptr<GlobalKeyGrabClient> grabs_;
    std::function<void()> onHotKey_;
    std::optional<HotKeyCombination> current_;
    std::optional<HotKeyError> failure_;
    // The desktop holds a grab of current_ for this program.
    bool grabbed_ = false;
    ThreadAffinity affinity_{"HotKeyService"};
};

}  // namespace nimbrel
