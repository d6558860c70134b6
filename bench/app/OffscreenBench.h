#pragma once

// What the Qt benchmarks share: one application on the offscreen platform, and a system appearance that
// never changes, and a workspace that opens nothing.
#include <QApplication>

#include "platform/appearance/SystemAppearanceClient.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel::bench {

// The application is never destroyed: at exit Qt's own state, made after it, goes first, and the input
// devices a benchmark's events made would then crash the application's end.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "nimbrel_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* const app = new QApplication(argc, argv);
    return *app;
}

class StillSystem final : public SystemAppearanceClient {
public:
    AccessibilityDisplayOptions accessibilityDisplayOptions() const override { return {}; }
    RGBAColor controlAccentColor() const override { return RGBAColor::bytes(10, 132, 255); }
    std::optional<OperatingSystemVersion> operatingSystemVersion() const override {
        return OperatingSystemVersion{15, 4, 0};
    }
    Subscription addDisplayOptionsObserver(std::function<void()>) override { return {}; }
};

// No program to open: the benchmarks press no button.
class NoWorkspace final : public WorkspaceClient {
public:
    bool openURL(const std::string&) override { return false; }
    bool isApplicationInstalled(const std::string&) const override { return false; }
    bool isMediaApplication(const std::string&) const override { return false; }
    bool isApplicationRunning(const std::string&) const override { return false; }
    void openApplication(const std::string&) override {}
    void activateApplication(const std::string&) override {}
    bool openDefaultApplication(const std::string&) override { return false; }
    std::optional<std::string> frontmostApplication() const override { return std::nullopt; }
    std::optional<std::string> settingsApplication() const override { return std::nullopt; }
};

}  // namespace nimbrel::bench
