#pragma once

// What the Qt benchmarks share: one application on the offscreen platform, and a system appearance that
// never changes.
#include <QApplication>

#include "platform/SystemAppearanceClient.h"

namespace nimbrel::bench {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "nimbrel_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

class StillSystem final : public SystemAppearanceClient {
public:
    AccessibilityDisplayOptions accessibilityDisplayOptions() const override { return {}; }
    RGBAColor controlAccentColor() const override { return RGBAColor::bytes(10, 132, 255); }
    OperatingSystemVersion operatingSystemVersion() const override { return {15, 4, 0}; }
    Subscription addDisplayOptionsObserver(std::function<void()>) override { return {}; }
};

}  // namespace nimbrel::bench
