#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "app/settings/HotkeyRecorderModel.h"

namespace nimbrel {

// A key-down monitor over the application's event filter: every key press meant for one of the
// program's windows reaches the handler instead (modifier keys pressed alone are swallowed and not
// reported), and no shortcut of a window fires meanwhile.
class QtKeyDownMonitor final : public KeyDownMonitor {
public:
    explicit QtKeyDownMonitor(std::function<void(const HotKeyPress&)> handler);
    ~QtKeyDownMonitor() override;

    static KeyDownMonitorInstaller installer();

private:
    class Filter;
    QPointer<Filter> filter_;
};

}  // namespace nimbrel
