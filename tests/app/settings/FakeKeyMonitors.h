#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/settings/HotkeyRecorderModel.h"

namespace nimbrel {

// Key-down monitors that a test presses keys through; `installed` counts those alive.
struct FakeKeyMonitors {
    struct Monitor final : KeyDownMonitor {
        Monitor(FakeKeyMonitors& monitors, std::function<void(const HotKeyPress&)> onPress)
            : owner(monitors), handler(std::move(onPress)) {
            ++owner.installed;
        }
        ~Monitor() override {
            --owner.installed;
            if (owner.current == this) owner.current = nullptr;
        }
        FakeKeyMonitors& owner;
        std::function<void(const HotKeyPress&)> handler;
    };

    KeyDownMonitorInstaller installer() {
        return [this](std::function<void(const HotKeyPress&)> handler) -> std::unique_ptr<KeyDownMonitor> {
            if (refuses) return nullptr;
            auto monitor = std::make_unique<Monitor>(*this, std::move(handler));
            current = monitor.get();
            return monitor;
        };
    }
    // A press reaches the monitor installed last while it is there; the press may remove it.
    void press(std::optional<std::uint32_t> keyCode, std::uint32_t modifiers = 0) {
        if (current == nullptr) return;
        const auto handler = current->handler;
        handler({keyCode, modifiers});
    }

    int installed = 0;
    bool refuses = false;
    Monitor* current = nullptr;
};

}  // namespace nimbrel
