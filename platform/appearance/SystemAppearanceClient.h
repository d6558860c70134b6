#pragma once

#include <functional>
#include <optional>

#include "core/appearance/AccessibilityDisplayOptions.h"
#include "core/appearance/OperatingSystemVersion.h"
#include "core/appearance/RGBAColor.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

// What the design system reads from the system about its look: the accessibility display options,
// the control accent colour and the operating system's version.
class SystemAppearanceClient {
public:
    virtual ~SystemAppearanceClient() = default;

    virtual AccessibilityDisplayOptions accessibilityDisplayOptions() const = 0;
    virtual RGBAColor controlAccentColor() const = 0;
    // Absent where the system has no version that a release or a look is judged by: a Linux desktop,
    // whose distributions and desktops each count their own.
    virtual std::optional<OperatingSystemVersion> operatingSystemVersion() const = 0;
    // Calls `handler` on the main thread after every change of the display options or of the accent
    // colour, while the subscription lives.
    [[nodiscard]] virtual Subscription addDisplayOptionsObserver(std::function<void()> handler) = 0;

protected:
    SystemAppearanceClient() = default;
    SystemAppearanceClient(const SystemAppearanceClient&) = default;
    SystemAppearanceClient& operator=(const SystemAppearanceClient&) = default;
};

}  // namespace nimbrel
