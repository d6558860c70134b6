/*
 * Stands in for the operating system's appearance settings in tests. The getters return public
 * fields that a test may set directly, but observers hear of a change only through changeOptions.
 */
#pragma once

#include <functional>
#include <map>

#include "app/design/SystemAppearanceClient.h"

namespace nimbrel::testing {

// A system whose display options, accent and version the test sets; option changes reach observers.
class FakeSystemAppearance final : public SystemAppearanceClient {
public:
    AccessibilityDisplayOptions options;
    RGBAColor accent = RGBAColor::bytes(10, 132, 255);
    OperatingSystemVersion version{15, 4, 0};

    void changeOptions(const AccessibilityDisplayOptions& changed) {
        options = changed;
        // Handlers run from a copy because one may add or remove observers, which could invalidate
        // an iterator over the live map. A handler removed during the round is therefore still
        // called in it.
        const auto current = observers_;
        for (const auto& [id, handler] : current) handler();
    }
    std::size_t observerCount() const { return observers_.size(); }

    AccessibilityDisplayOptions accessibilityDisplayOptions() const override { return options; }
    RGBAColor controlAccentColor() const override { return accent; }
    OperatingSystemVersion operatingSystemVersion() const override { return version; }
    ObserverToken addDisplayOptionsObserver(std::function<void()> handler) override {
        // Ids start at 1 and are not reused after removal.
        const ObserverToken token{++lastID_};
        observers_.emplace(token.id, std::move(handler));
        return token;
    }
    void removeDisplayOptionsObserver(ObserverToken token) override { observers_.erase(token.id); }

private:
    std::uint64_t lastID_ = 0;
    std::map<std::uint64_t, std::function<void()>> observers_;
};

}  // namespace nimbrel::testing
