#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "core/concurrency/ObserverList.h"
#include "platform/appearance/SystemAppearanceClient.h"

namespace nimbrel::testing_support {

// A system whose display options, accent and version the test sets; option and accent changes reach
// observers.
// It counts its installed observers and can report each removal.
class FakeSystemAppearance final : public SystemAppearanceClient {
public:
    AccessibilityDisplayOptions options;
    RGBAColor accent = RGBAColor::bytes(10, 132, 255);
    std::optional<OperatingSystemVersion> version = OperatingSystemVersion{15, 4, 0};
    // Called when an observer is removed.
    std::function<void()> onObserverRemoved;

    void changeOptions(const AccessibilityDisplayOptions& changed) {
        options = changed;
        observers_.notify();
    }
    void changeAccent(const RGBAColor& changed) {
        accent = changed;
        observers_.notify();
    }
    std::size_t observerCount() const { return observerCount_; }

    AccessibilityDisplayOptions accessibilityDisplayOptions() const override { return options; }
    RGBAColor controlAccentColor() const override { return accent; }
    std::optional<OperatingSystemVersion> operatingSystemVersion() const override { return version; }
    Subscription addDisplayOptionsObserver(std::function<void()> handler) override {
        ++observerCount_;
        // The list destroys the handler, and with it the probe, when the observer is removed.
        auto probe = std::make_shared<RemovalProbe>(*this);
        return observers_.add([handler = std::move(handler), probe = std::move(probe)] { handler(); });
    }

private:
    struct RemovalProbe {
        explicit RemovalProbe(FakeSystemAppearance& owner) : system(owner) {}
        RemovalProbe(const RemovalProbe&) = delete;
        RemovalProbe& operator=(const RemovalProbe&) = delete;
        ~RemovalProbe() {
            --system.observerCount_;
            if (system.onObserverRemoved) system.onObserverRemoved();
        }
        FakeSystemAppearance& system;
    };

    std::size_t observerCount_ = 0;
    ObserverList<void()> observers_;
};

}  // namespace nimbrel::testing_support
