#pragma once

#include <functional>
#include <memory>

#include <QStringList>

namespace nimbrel {

class AppearanceModel;
class WelcomeWindow;

// The welcome window: made on the first show and kept (closing only hides it). Each show gives it new
// callbacks: closing it (its close button, Escape, or "Get Started") calls `onDismissed` once, and
// "Get Started" (or Return) closes it and then calls `onGetStarted`; a close drops `onGetStarted`
// uncalled. Main thread only.
class WelcomeWindowController {
public:
    // `appearance` outlives the controller; `ways` are the lines that name the ways to the island.
    explicit WelcomeWindowController(const AppearanceModel& appearance, QStringList ways = {});
    ~WelcomeWindowController();
    WelcomeWindowController(const WelcomeWindowController&) = delete;
    WelcomeWindowController& operator=(const WelcomeWindowController&) = delete;

    // Stores the callbacks (either may be empty), makes the window when there is none, sizes and places it
    // on the primary screen (`WelcomeWindowLayoutPolicy::frame`) and brings it forward with the keyboard
    // focus.
    void show(std::function<void()> onGetStarted, std::function<void()> onDismissed);
    void handleGetStarted();

    // None before the first show.
    WelcomeWindow* window() const { return window_.get(); }

private:
    void createWindow();
    void place();
    void windowWillClose();

    const AppearanceModel& appearance_;
    QStringList ways_;
    std::unique_ptr<WelcomeWindow> window_;
    std::function<void()> onGetStarted_;
    std::function<void()> onDismissed_;
};

}  // namespace nimbrel
