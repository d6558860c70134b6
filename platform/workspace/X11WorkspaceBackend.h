#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QAbstractNativeEventFilter>

#include "platform/workspace/WorkspaceEventsClient.h"
#include "platform/x11/QtX11Connection.h"

namespace nimbrel {

// The X11 half of the workspace: the window manager's active window and current desktop, both
// properties of the root window, followed through their PropertyNotify events on Qt's connection.
// The application in front is the class of the active window's WM_CLASS (its instance name when the
// class is empty), the name its desktop entry matches; the desktop stands for the space. Each change
// of either is told once, after the new value is read. Main thread only.
class X11WorkspaceBackend final : private QAbstractNativeEventFilter {
public:
    using EventHandler = std::function<void(WorkspaceEvent)>;

    // Nothing when Qt does not run on X11.
    static std::unique_ptr<X11WorkspaceBackend> create(EventHandler onEvent);
    ~X11WorkspaceBackend() override;
    X11WorkspaceBackend(const X11WorkspaceBackend&) = delete;
    X11WorkspaceBackend& operator=(const X11WorkspaceBackend&) = delete;

    std::optional<std::string> frontmostApplication() const { return frontmost_; }

private:
    X11WorkspaceBackend(QtX11Connection x11, EventHandler onEvent);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    std::optional<std::string> readFrontmostApplication() const;
    std::optional<std::uint32_t> readCurrentDesktop() const;

    QtX11Connection x11_;
    EventHandler onEvent_;
    std::uint32_t activeWindowAtom_;
    std::uint32_t currentDesktopAtom_;
    std::optional<std::string> frontmost_;
    std::optional<std::uint32_t> desktop_;
};

}  // namespace nimbrel
