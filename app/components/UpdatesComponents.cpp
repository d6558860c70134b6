/*
 * Builds the three components behind program updates: the release check with its automatic loop,
 * the installer with the person's check and the Updates pane, and the announcement on the island.
 * They meet through the registry: a found release travels from the checker's callback to the tray
 * item and to the announcement coordinator, which submits an event to the root's router. The
 * checker is provided during construction and looked up while the installer is wired, so its
 * component must be constructed before that. Callbacks that capture the root hold it weakly and do
 * without it once it is gone.
 */
#include "app/components/UpdatesComponents.h"

#include <functional>
#include <memory>
#include <utility>

#include "app/design/NotificationPauseModel.h"
#include "app/lock/LockScreenWidgetController.h"
#include "app/settings/SettingsPaneCatalogue.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/BrandConfig.h"
#include "app/shell/HUDStore.h"
#include "app/shell/SettingsStore.h"
#include "app/tray/StatusItemController.h"
#include "app/tray/StatusItemUpdates.h"
#include "app/updates/AppUpdateInstaller.h"
#include "app/updates/UpdateAnnouncementCoordinator.h"
#include "app/updates/UpdateChecker.h"
#include "app/updates/UpdatesSettingsView.h"
#include "core/concurrency/LifetimeGuard.h"
#include "platform/appearance/SystemAppearanceClientChooser.h"
#include "platform/files/StateStore.h"
#include "platform/power/SleepWakeClientChooser.h"
#include "platform/signals/DistributedSignalCenterChooser.h"
#include "platform/updates/ReleaseManifestClientChooser.h"
#include "platform/updates/UpdateFrameworkClientChooser.h"
#include "platform/workspace/WorkspaceClientChooser.h"

namespace nimbrel {

namespace {

constexpr Duration firstAutomaticCheck = Duration::seconds(60);
// Handed to the checker as the lower bound for each wait after the first, so that a check which is
// due again at once does not repeat back to back.
constexpr Duration shortestAutomaticWait = Duration::seconds(60);

// The program's state store.
std::unique_ptr<StateStore> programStateStore(const AppEnvironment& root) {
    // Two components call this, so the program holds two store objects over one defaults file,
    // each owned by its component.
    return std::make_unique<StateStore>(root.platform().storage.defaultsFile, root.platform().fileWriter);
}

// Owns the checker and drives its automatic loop: scheduleCheck starts a task that waits, the task
// asks for a check, and the completion of that check posts the next scheduleCheck to the main
// executor. The single handle in loop_ stands for the current wait.
class UpdateCheckerComponent final : public AppComponent {
public:
    // Members are initialised in the order of their declaration, and the checker is built from
    // *service_ and *stateStore_, so both must stay declared before it.
    explicit UpdateCheckerComponent(AppEnvironment& root)
        : root_(root),
          service_(root.clients().obtain<ReleaseManifestClient>()),
          stateStore_(programStateStore(root)),
          checker_(std::make_shared<UpdateChecker>(
              *service_, UpdateChecker::Installed{BrandConfig::version(), BrandConfig::build()},
              *root.platform().wallClock, *stateStore_)) {
        root.registry().provide<UpdateChecker>(checker_);
    }

    void start() override {
        // The tray item and the announcement are looked up when a release is found, not now, so
        // neither has to exist at start, and the absence of one does not keep the release from the
        // other.
        checker_->onUpdateFound = [weakRoot = root_.weakReference()](const UpdateRelease& release) {
            const auto root = weakRoot.get();
            if (!root) return;
            if (const auto statusItem = root->registry().lookup<StatusItemController>())
                statusItem->showUpdateAvailable(release.displayVersion());
            if (const auto announcement = root->registry().lookup<UpdateAnnouncementCoordinator>())
                announcement->offer(release);
        };
        // A wake adds a check beside the loop: its completion is empty and loop_ is left alone, so
        // the wait already running keeps its delay.
        wakes_ = root_.clients().obtain<SleepWakeClient>()->observeWakes([weak = lifetime_.weak()] {
            if (const auto self = weak.get(); self && !self->stopped_)
                self->checker_->checkAutomaticallyIfDue(true, [](auto) {});
        });
        scheduleCheck(firstAutomaticCheck);
    }

    void shutdown() override {
        // The flag is set before anything is torn down, so a completion or posted step that still
        // arrives during or after shutdown sees it and starts no new wait.
        stopped_ = true;
        loop_ = {};
        wakes_ = {};
        checker_->onUpdateFound = nullptr;
        checker_->cancel();
    }

private:
    // A static coroutine that takes the owner weakly and by value: the coroutine frame keeps its
    // own copy, and the component is not held through the wait. The clock is a plain reference and
    // has to outlive the wait.
    static Task checkAfter(WeakReference<UpdateCheckerComponent> owner, TimeSource& time, Duration delay) {
        co_await time.sleepFor(delay);
        const auto self = owner.get();
        if (!self || self->stopped_) co_return;
        // The loop goes on whatever outcome is reported here, but it depends on this callback
        // being called: the next wait is scheduled nowhere else.
        self->checker_->checkAutomaticallyIfDue(true, [owner](auto) {
            const auto component = owner.get();
            if (!component || component->stopped_) return;
            // The next wait starts from the main executor, outside the task that is ending.
            component->root_.platform().mainExecutor->post([owner] {
                // Resolved once more, because the component can be shut down or destroyed between
                // the post and the moment the executor runs it.
                const auto next = owner.get();
                if (next && !next->stopped_) {
                    next->scheduleCheck(next->checker_->nextAutomaticCheckDelay(shortestAutomaticWait));
                }
            });
        });
    }

    // Assigning loop_ replaces the handle of the previous wait, so this must not be called from
    // within the waiting task itself.
    void scheduleCheck(Duration delay) { loop_ = spawn(checkAfter(lifetime_.weak(), root_.timeSource(), delay)); }

    AppEnvironment& root_;
    std::shared_ptr<ReleaseManifestClient> service_;
    std::unique_ptr<StateStore> stateStore_;
    std::shared_ptr<UpdateChecker> checker_;
    TaskHandle loop_;
    Subscription wakes_;
    // Covers the time between shutdown and destruction, when weak references to the component can
    // still be resolved.
    bool stopped_ = false;
    // Declared last and therefore destroyed first, so the weak references it gave out end before
    // the members they lead to.
    LifetimeGuard<UpdateCheckerComponent> lifetime_{this, "UpdateCheckerComponent"};
};

// What the tray item and the About pane read of the release check and the installer, and the check the
// person asks for: unless the program is shutting down, the settings window on the Updates tab, which
// shows the check under way and then its answer, and the installer's check, or the release check where
// nothing installs in place. The person who asked is at the screen: the tab comes unless the screen is
// known to be locked, whether or not the session's services can say the session is on the console (the
// installer asks them that before its own windows).
class InstallerStatusItemUpdates final : public StatusItemUpdates {
public:
    InstallerStatusItemUpdates(WeakReference<AppEnvironment> root, std::shared_ptr<UpdateChecker> checker,
                               std::shared_ptr<AppUpdateInstaller> installer, std::function<bool()> screenLocked)
        : root_(std::move(root)),
          checker_(std::move(checker)),
          installer_(std::move(installer)),
          screenLocked_(std::move(screenLocked)) {}

    // Reads the live values at each call and keeps none of them. The version comes from the
    // release checker and the other two from the installer, so a known release can be named even
    // while the installer cannot check.
    StatusMenuUpdateInputs menuInputs() const override {
        const std::optional<UpdateRelease>& known = checker_->lastKnownUpdate().value();
        return {.canCheckForUpdates = installer_->canCheckForUpdates().value(),
                .installerIsBusy = installer_->state().value().isUnderWay(),
                .knownUpdateVersion = known ? std::optional(known->displayVersion()) : std::nullopt};
    }

    void checkForUpdatesByUser() override {
        const auto root = root_.get();
        if (!root || root->isShuttingDown()) return;
        // The tab is opened before the check begins, so it is there to show the check under way.
        // With a locked screen or without a dispatcher the window is left out, but the check still
        // runs.
        if (const auto dispatcher = root->registry().lookup<ActionDispatcher>(); dispatcher && !screenLocked_())
            dispatcher->showSettings(SettingsTab::updates);
        if (installer_->installsInPlace()) {
            installer_->checkForUpdates();
        } else {
            // The outcome handed to this callback is dropped, since the Updates pane is built over
            // the same checker.
            checker_->check([](UpdateCheckOutcome) {});
        }
    }

private:
    WeakReference<AppEnvironment> root_;
    std::shared_ptr<UpdateChecker> checker_;
    std::shared_ptr<AppUpdateInstaller> installer_;
    std::function<bool()> screenLocked_;
};

// Owns the installer from construction on and connects it to the session, the settings and the
// pane in wire(). Where no checker is registered, commands_ stays null, and neither
// StatusItemUpdates nor the pane is added.
class UpdateInstallerComponent final : public AppComponent {
public:
    explicit UpdateInstallerComponent(AppEnvironment& root) : root_(root) {
        const std::shared_ptr<UpdateFrameworkClient> framework = root.clients().obtain<UpdateFrameworkClient>();
        // Without a framework the package manager installs releases: the installer makes no driver.
        AppUpdateInstaller::DriverFactory makeDriver;
        if (framework) {
            makeDriver = [framework](const AppUpdateConfiguration& configuration) {
                return framework->makeDriver(configuration);
            };
        }
        // The driver factory captured its own copy of the framework pointer, so framework can
        // still be read in this call. Without a framework the configuration is empty and so is the
        // factory.
        installer_ = std::make_shared<AppUpdateInstaller>(framework ? framework->configuration() : std::nullopt,
                                                          nullptr, std::move(makeDriver));
        root.registry().provide<AppUpdateInstaller>(installer_);
    }

    void wire() override {
        // The screen is locked while the lock-screen widget's latch is set or the session's services say so.
        const std::shared_ptr<DistributedSignalCenter> signals = root_.clients().obtain<DistributedSignalCenter>();
        // Evaluated afresh at each call. The widget is held weakly; once it is gone, or its latch
        // is clear, the session's reading decides.
        std::function<bool()> screenLocked =
            [signals, lock = std::weak_ptr(root_.registry().lookup<LockScreenWidgetController>())] {
                if (const auto widget = lock.lock(); widget && widget->isScreenLocked().value()) return true;
                return signals->sessionLockReading().isScreenLocked == true;
            };
        // Update windows go to the session on the console whose screen is not locked (an unknown lock
        // counts as unlocked).
        installer_->mayPresentUI = [weakRoot = root_.weakReference(), signals, screenLocked] {
            const auto root = weakRoot.get();
            if (!root || root->isShuttingDown() || screenLocked()) return false;
            // An unknown reading counts as not on the console. If both lock and console are
            // unknown, the installer may show no window, while the person's own check still opens
            // the settings tab.
            return signals->sessionLockReading().isOnConsole == true;
        };
        installer_->prepareForInstallation = [weakRoot = root_.weakReference()] {
            if (const auto root = weakRoot.get()) root->settings().save();
        };
        if (const auto checker = root_.registry().lookup<UpdateChecker>()) {
            // The lock test is moved away only here, after mayPresentUI has taken its copy, so
            // both use the same rule.
            commands_ = std::make_shared<InstallerStatusItemUpdates>(root_.weakReference(), checker, installer_,
                                                                     std::move(screenLocked));
            root_.registry().provide<StatusItemUpdates>(commands_);
            // Comes after commands_ is set, because the pane's factory captures that pointer by
            // value.
            registerPane(checker);
        }
    }

    void shutdown() override { installer_->stop(); }

private:
    // The Updates tab's pane, over the live checker and installer; its check is the person's check, and
    // its links go to the desktop's browser.
    void registerPane(const std::shared_ptr<UpdateChecker>& checker) {
        const auto panes = root_.registry().lookup<SettingsPaneCatalogue>();
        if (!panes) return;
        const std::shared_ptr<WorkspaceClient> workspace = root_.clients().obtain<WorkspaceClient>();
        const std::optional<OperatingSystemVersion> system =
            root_.clients().obtain<SystemAppearanceClient>()->operatingSystemVersion();
        // The factory can run long after this call, so it shares ownership of what it uses. The
        // system version is read once, above, and is the same for each pane built.
        panes->add(SettingsTab::updates, [checker, installer = installer_, commands = commands_, workspace,
                                          system](const SettingsPaneEnvironment&) {
            return std::make_unique<UpdatesSettingsView>(
                UpdatesPageSources{.checker = *checker,
                                   .installer = *installer,
                                   .installedVersion = BrandConfig::version(),
                                   .installedBuild = BrandConfig::build(),
                                   .system = system,
                                   .check = [commands] { commands->checkForUpdatesByUser(); },
                                   .openLink =
                                       [workspace](const QUrl& url) {
                                           // Percent-encoded, so a space in the address reaches
                                           // the client as %20.
                                           return workspace->openURL(url.toString(QUrl::FullyEncoded).toStdString());
                                       }});
        });
    }

    AppEnvironment& root_;
    std::shared_ptr<AppUpdateInstaller> installer_;
    std::shared_ptr<InstallerStatusItemUpdates> commands_;
};

// Router and event are taken by value because the task is detached: the frame keeps them across
// the suspension, where references could dangle once the submit callback has returned.
Task submitAnnouncement(SerialEventRouter router, HUDEvent event) {
    auto submission = router.submit(std::move(event));
    co_await submission;
}

// Ties the coordinator to the island store in both directions: the coordinator reads the mode and
// submits events, and the store's hooks report mode changes and shown events back. The coordinator
// does not exist until wire(), so a lookup before then finds none.
class UpdateAnnouncementComponent final : public AppComponent {
public:
    explicit UpdateAnnouncementComponent(AppEnvironment& root) : root_(root), stateStore_(programStateStore(root)) {}

    void wire() override {
        const WeakReference<AppEnvironment> weakRoot = root_.weakReference();
        coordinator_ = UpdateAnnouncementCoordinator::create({
            .main = root_.platform().mainExecutor,
            .time = root_.timeSource(),
            .stateStore = *stateStore_,
            .mode =
                [weakRoot] {
                    const auto root = weakRoot.get();
                    return root ? root->store().mode().value() : HUDMode::hidden();
                },
            .submit =
                [weakRoot](HUDEvent event) {
                    if (const auto root = weakRoot.get())
                        spawn(submitAnnouncement(root->router(), std::move(event))).detach();
                },
            .currentRelease = [weakRoot]() -> std::optional<UpdateRelease> {
                const auto root = weakRoot.get();
                const auto checker = root ? root->registry().lookup<UpdateChecker>() : nullptr;
                return checker ? checker->lastKnownUpdate().value() : std::nullopt;
            },
            .isEnabled =
                [weakRoot] {
                    const auto root = weakRoot.get();
                    // Both conditions must hold: with the runtime enabled but notifications paused
                    // this is false, as it is once the root is gone.
                    return root && root->hudRuntimeEnabled().value() && !root->islandNotificationsPaused();
                },
            .system = root_.clients().obtain<SystemAppearanceClient>()->operatingSystemVersion(),
        });
        root_.registry().provide<UpdateAnnouncementCoordinator>(coordinator_);
        const std::weak_ptr<UpdateAnnouncementCoordinator> weak = coordinator_;
        HUDStore& store = root_.store();
        hooks_.push_back(store.addPresentationValidator([weak](const HUDEvent& event) {
            const auto coordinator = weak.lock();
            // While the coordinator lives it judges each event. Once it is gone, its own
            // announcements are refused by their prefix and other events pass: a key
            // "app.update.available.2.0" is refused, while "app.update.other" is let through.
            return coordinator ? coordinator->allows(event) : !event.semanticKey().starts_with("app.update.available.");
        }));
        hooks_.push_back(store.addModeObserver([weak](const HUDMode& mode, bool) {
            if (const auto coordinator = weak.lock()) coordinator->modeChanged(mode);
        }));
        hooks_.push_back(store.addPresentationObserver([weak](const HUDEvent& event) {
            if (const auto coordinator = weak.lock()) coordinator->presented(event);
        }));
        if (const auto pause = root_.registry().lookup<NotificationPauseModel>()) {
            hooks_.push_back(pause->addChangeObserver([weakRoot, weak] {
                const auto root = weakRoot.get();
                const auto coordinator = weak.lock();
                const auto checker = root ? root->registry().lookup<UpdateChecker>() : nullptr;
                // A checker that is not null proves that the root is not null either, as it was
                // found through it, so the checker has to be tested before root is used. A change
                // that leaves notifications paused ends here.
                if (!coordinator || !checker || root->islandNotificationsPaused()) return;
                if (const auto& known = checker->lastKnownUpdate().value()) coordinator->offer(*known);
            }));
        }
    }

    void shutdown() override {
        // Null if wiring never took place. The reset gives up only this component's share, and
        // others may still hold the coordinator, so stop() is what ends its work.
        if (coordinator_) coordinator_->stop();
        coordinator_.reset();
    }

private:
    AppEnvironment& root_;
    // Members are released in reverse order: first the hooks, then the coordinator, then the store
    // it was created with.
    std::unique_ptr<StateStore> stateStore_;
    std::shared_ptr<UpdateAnnouncementCoordinator> coordinator_;
    std::vector<Subscription> hooks_;
};

}  // namespace

ComponentFactory updateCheckerComponent() {
    return [](AppEnvironment& root) { return std::make_shared<UpdateCheckerComponent>(root); };
}

ComponentFactory updateInstallerComponent() {
    return [](AppEnvironment& root) { return std::make_shared<UpdateInstallerComponent>(root); };
}

// Unlike the other two factories, this one leaves the registry unchanged; the coordinator is
// provided during wiring.
ComponentFactory updateAnnouncementComponent() {
    return [](AppEnvironment& root) { return std::make_shared<UpdateAnnouncementComponent>(root); };
}

}  // namespace nimbrel
