#include "app/tray/StatusItemController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTextDocument>

#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/NotificationPauseModel.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/BrandConfig.h"
#include "app/tray/StatusItemIcon.h"
#include "app/tray/StatusItemUpdates.h"
#include "app/tray/StatusMenuGathering.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

const QString productName = QString::fromUtf8(BrandConfig::appName.data(), BrandConfig::appName.size());

// The text looked up, then filled.
QString statusMenuString(const StatusMenuText& text) {
    QString string = text.number ? localizedFormat(text.key, *text.number) : NimbrelLocalization::text(text.key);
    if (text.argument) {
        string.replace(QStringLiteral("%@"), QString::fromStdString(*text.argument));
    }
    return string;
}

// The text as a menu item's title: '&' doubled, as the menu would take it for a mnemonic.
QString statusMenuLabel(const StatusMenuText& text) {
    return statusMenuString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Runs `action` with the program when it is still there.
template <typename Action>
auto withEnvironment(WeakReference<AppEnvironment> environment, Action action) {
    return [environment = std::move(environment), action = std::move(action)] {
        if (const auto root = environment.get()) {
            action(*root);
        }
    };
}

void showSettingsTab(AppEnvironment& root, std::optional<SettingsTab> tab) {
    if (const auto dispatcher = root.registry().lookup<ActionDispatcher>()) {
        dispatcher->showSettings(tab);
    }
}

}  // namespace

StatusItemController::StatusItemController(WeakReference<AppEnvironment> environment)
    : environment_(std::move(environment)) {}

StatusItemController::~StatusItemController() {
    remove();
}

void StatusItemController::install(const std::shared_ptr<DesktopBus>& sessionBus) {
    affinity_.check();
    buildMenu();
    sessionBusSettled_ = sessionBus->whenSettled([this](const QDBusConnection&) { showItem(); });
}

bool StatusItemController::isTrayAvailable(const DesktopBus& sessionBus) {
    if (!sessionBus.isSettled()) return QGuiApplication::platformName() == QStringLiteral("xcb");
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void StatusItemController::showItem() {
    // At login the desktop's tray often starts after the program: on X11 the icon is shown anyway, and Qt
    // docks it once a tray appears. Elsewhere (the offscreen platform of a headless run) no tray comes
    // later, and Qt's watch for one cannot be made there.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            AppLogger::app().info(QStringLiteral("no system tray on Qt's %1 platform: no tray icon is shown")
                                      .arg(QGuiApplication::platformName()));
            return;
        }
        AppLogger::app().notice(QStringLiteral("no system tray yet: the icon appears when the desktop's tray starts"));
    }
    trayIcon_ = std::make_unique<QSystemTrayIcon>(statusItemIcon());
    setTooltipDetail(tooltipDetail_);
    trayIcon_->setContextMenu(menu_.get());
    // A left click (the item's activation on X11 trays and StatusNotifierItem hosts alike) does what the
    // menu's first item does, as the hot key does: it opens the closed island and closes the open one.
    // Each click does, quick ones too: Qt reports the second click of a double click as that alone. The
    // right click opens the menu.
    QObject::connect(trayIcon_.get(), &QSystemTrayIcon::activated, menu_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                             showItem_->trigger();
                         }
                     });
    trayIcon_->show();
}

void StatusItemController::remove() {
    affinity_.check();
    sessionBusSettled_.reset();
    if (trayIcon_) {
        trayIcon_->hide();
        trayIcon_.reset();
    }
}

void StatusItemController::buildMenu() {
    menu_ = std::make_unique<QMenu>();
    QMenu& menu = *menu_;
    const auto environment = environment_;
    const auto label = [](std::string_view key) { return statusMenuLabel({key, {}, {}}); };

    showItem_ = menu.addAction(label("Show Island"), withEnvironment(environment, [](AppEnvironment& root) {
                                   if (root.store().mode().value().isOpen()) {
                                       root.store().toggleViaHotkey();
                                   } else {
                                       root.showHUD(HUDPage::now);
                                   }
                               }));
    toggleItem_ = menu.addAction(label("Turn Island Off"), withEnvironment(environment, [](AppEnvironment& root) {
                                     root.toggleHUDVisibility();
                                 }));

    QMenu* pauseMenu = menu.addMenu(label("Pause island notifications"));
    notificationPauseItem_ = pauseMenu->menuAction();
    for (const int minutes : NotificationPauseModel::durationsInMinutes) {
        pauseMenu->addAction(localizedFormat("For %d minutes", minutes),
                             withEnvironment(environment, [minutes](AppEnvironment& root) {
                                 if (const auto pause = root.registry().lookup<NotificationPauseModel>()) {
                                     pause->pause(minutes);
                                 }
                             }));
    }
    pauseMenu->addSeparator();
    resumeNotificationsItem_ =
        pauseMenu->addAction(label("Resume notifications"), withEnvironment(environment, [](AppEnvironment& root) {
                                 if (const auto pause = root.registry().lookup<NotificationPauseModel>()) {
                                     pause->resume();
                                 }
                             }));

    QMenu* timerMenu = menu.addMenu(label("Start Timer"));
    // While the timers cannot start, why not, greyed above them, and where to switch the source on.
    timerNoteItem_ = timerMenu->addAction(QString());
    timerNoteItem_->setEnabled(false);
    timerSwitchItem_ =
        timerMenu->addAction(label("Open Sources…"), withEnvironment(environment, [](AppEnvironment& root) {
                                 if (const auto dispatcher = root.registry().lookup<ActionDispatcher>()) {
                                     dispatcher->openSourceSwitch(&SourceSettings::timerEnabled);
                                 }
                             }));
    timerNoteSeparator_ = timerMenu->addSeparator();
    for (const int minutes : StatusMenuPresentation::timerMinutes) {
        timerItems_.push_back(timerMenu->addAction(
            localizedFormat("%d min", minutes), withEnvironment(environment, [minutes](AppEnvironment& root) {
                if (!root.timerActionsAvailable()) {
                    return;
                }
                if (const auto dispatcher = root.registry().lookup<ActionDispatcher>()) {
                    dispatcher->perform({.kind = HUDActionKind::timerStart(Duration::seconds(minutes * 60))});
                }
            })));
    }
    menu.addSeparator();
    // The tray's menu gets no key presses of the program's: only the hot key, beside Show Island, is named.
    menu.addAction(label("Settings…"),
                   withEnvironment(environment, [](AppEnvironment& root) { showSettingsTab(root, {}); }));
    menu.addAction(label("Permissions…"), withEnvironment(environment, [](AppEnvironment& root) {
                       showSettingsTab(root, SettingsTab::permissions);
                   }));
    menu.addSeparator();
    menu.addAction(productName + QLatin1Char(' ') + QString::fromStdString(BrandConfig::displayVersion()))
        ->setEnabled(false);
    updateItem_ = menu.addAction(label("Check for Updates…"), withEnvironment(environment, [](AppEnvironment& root) {
                                     if (root.isShuttingDown()) {
                                         return;
                                     }
                                     if (const auto updates = root.registry().lookup<StatusItemUpdates>()) {
                                         updates->checkForUpdatesByUser();
                                     }
                                 }));
    menu.addAction(label("Copy Diagnostics"), withEnvironment(environment, [](AppEnvironment& root) {
                       showSettingsTab(root, SettingsTab::diagnostics);
                       root.copyDiagnosticsReport();
                   }));
    menu.addAction(NimbrelLocalization::text("Quit %@").replace(QStringLiteral("%@"), productName),
                   [] { QCoreApplication::quit(); });

    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this] { menuWillOpen(); });
    menuWillOpen();
}

void StatusItemController::menuWillOpen() {
    affinity_.check();
    const auto root = environment_.get();
    const StatusMenuState state = root ? StatusMenuPresentation::state(gatherStatusMenuInputs(*root))
                                       : StatusMenuPresentation::state(StatusMenuInputs{});
    toggleItem_->setText(statusMenuLabel(state.toggleTitle));
    // The menu shows what follows a tab in the shortcut column: the hot key in the settings' own form,
    // not in Qt's names for a key sequence.
    showItem_->setText(
        statusMenuLabel(state.showTitle) +
        (state.showShortcut ? QLatin1Char('\t') + QString::fromStdString(*state.showShortcut) : QString()));
    notificationPauseItem_->setText(statusMenuLabel(state.pauseTitle));
    resumeNotificationsItem_->setVisible(state.resumeVisible);
    updateItem_->setEnabled(state.updateEnabled);
    updateItem_->setText(statusMenuLabel(state.updateTitle));
    if (!state.tooltipKept) {
        setTooltipDetail(state.tooltipDetail);
    }
    timerNoteItem_->setVisible(state.timerNote.has_value());
    if (state.timerNote) timerNoteItem_->setText(statusMenuLabel(*state.timerNote));
    timerSwitchItem_->setVisible(state.timerSwitchOffered);
    timerNoteSeparator_->setVisible(state.timerNote.has_value());
    for (QAction* item : timerItems_) {
        item->setEnabled(state.timersEnabled);
    }
}

void StatusItemController::showUpdateAvailable(const std::string& version) {
    affinity_.check();
    if (updateItem_ != nullptr) {
        updateItem_->setText(statusMenuLabel(StatusMenuPresentation::updateTitle(version)));
    }
    setTooltipDetail(StatusMenuPresentation::updateTooltipDetail(version));
}

void StatusItemController::setTooltipDetail(const std::optional<StatusMenuText>& detail) {
    tooltipDetail_ = detail;
    if (!trayIcon_) {
        return;
    }
    QString tooltip = productName;
    if (detail) {
        // The version comes from outside: shown as the plain text it is.
        tooltip += QStringLiteral(" — ") + statusMenuString(*detail);
    }
    trayIcon_->setToolTip(Qt::mightBeRichText(tooltip) ? Qt::convertFromPlainText(tooltip) : tooltip);
}

}  // namespace nimbrel
