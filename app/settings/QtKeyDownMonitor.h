#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "app/settings/HotkeyRecorderModel.h"
#include "platform/x11/X11TakenKeyPressWatch.h"

namespace nimbrel {

// A key-down monitor over the application's event filter: every key press meant for one of the
// program's windows reaches the handler instead (modifier keys pressed alone are swallowed and not
// reported), and no shortcut of a window fires meanwhile. On X11 a press that another client's key grab
// took from the program's focused window (the window manager's bindings) reaches it too, as taken by
// another program. It holds nothing of the desktop: another client's grab, a screen locker's, succeeds.
class QtKeyDownMonitor final : public KeyDownMonitor {
public:
    explicit QtKeyDownMonitor(std::function<void(const HotKeyPress&)> handler);
    ~QtKeyDownMonitor() override;

    static KeyDownMonitorInstaller installer();

private:
    class Filter;
    QPointer<Filter> filter_;
    X11TakenKeyPressWatch takenPressWatch_;
};

}  // namespace nimbrel
