#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tray/StatusMenuPresentation.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"
#include "platform/dbus/DesktopBus.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace nimbrel {

class AppEnvironment;

// The program's item in the desktop's tray (a StatusNotifierItem or the X11 tray, as Qt finds) and its
// menu: open, hide and switch off the island, pause its notifications, start quick timers (or say why
// they cannot, and lead to the Timer source's switch), open the settings, check for updates, copy the
// diagnostics report, quit; a left click on the icon does what the first item does (opens or closes the
// island). The changing titles are decided anew each time the menu opens (StatusMenuPresentation). The
// icon is shown whether or not the session has a tray yet: a tray that starts later takes it in. Qt asks
// the session bus whether a tray of its kind is there and waits for the answer, so the icon is shown once
// the session bus is settled. Main thread only.
class StatusItemController {
public:
    explicit StatusItemController(WeakReference<AppEnvironment> environment);
    ~StatusItemController();
    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    // Builds the menu and shows the item once `sessionBus` is settled, in the session's tray then or once
    // one starts.
    void install(const std::shared_ptr<DesktopBus>& sessionBus);
    // Takes the item off the tray, for good.
    void remove();
    // A newer release `version` was found: the update item and the tooltip name it.
    void showUpdateAvailable(const std::string& version);

    // The menu, built by install(); null before it.
    QMenu* menu() const { return menu_.get(); }
    QSystemTrayIcon* trayIcon() const { return trayIcon_.get(); }
    // Gives the changing items the titles of this moment; runs each time the menu opens.
    void menuWillOpen();

    // Whether the session has a tray to show the item in, as Qt finds; while `sessionBus` is still waiting,
    // where Qt would wait for it, on X11 (whose tray takes the item in whenever it starts) and nowhere else.
    static bool isTrayAvailable(const DesktopBus& sessionBus);

private:
    void showItem();
    void buildMenu();
    // Names the detail in the tooltip, and keeps it for an item shown later.
    void setTooltipDetail(const std::optional<StatusMenuText>& detail);

    WeakReference<AppEnvironment> environment_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> trayIcon_;
    QAction* showItem_ = nullptr;
    QAction* toggleItem_ = nullptr;
    QAction* notificationPauseItem_ = nullptr;
    QAction* resumeNotificationsItem_ = nullptr;
    QAction* updateItem_ = nullptr;
    QAction* timerNoteItem_ = nullptr;
    QAction* timerSwitchItem_ = nullptr;
    QAction* timerNoteSeparator_ = nullptr;
    std::vector<QAction*> timerItems_;
    std::optional<StatusMenuText> tooltipDetail_;
    Subscription sessionBusSettled_;
    ThreadAffinity affinity_{"StatusItemController"};
};

}  // namespace nimbrel
