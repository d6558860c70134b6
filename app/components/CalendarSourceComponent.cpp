/*
 * Joins a calendar source to the registry, the settings stages and shutdown. The factory creates
 * the source; the component's constructor then publishes its hub and an action target that
 * forwards event creation to it. The component and the target share the source, and the immediate
 * settings stage copies the calendar switch into the target, which reads it when asked whether it
 * accepts events.
 */
#include "app/components/CalendarSourceComponent.h"

#include <memory>
#include <utility>

#include "app/calendar/CalendarSource.h"
#include "app/calendar/CurrentCalendar.h"
#include "app/components/AutomaticCueGate.h"
#include "app/components/ProvidedComponent.h"
#include "app/services/SystemSoundService.h"
#include "app/shell/ActionTargets.h"
#include "app/sources/SourceCoordinator.h"
#include "platform/clock/SystemClockClientChooser.h"
#include "platform/eds/CalendarStoreClientChooser.h"
#include "platform/power/SleepWakeClientChooser.h"

namespace nimbrel {

namespace {

class CalendarMutationTarget final : public CalendarActionTarget {
public:
    CalendarMutationTarget(std::shared_ptr<CalendarSource> source, AppEnvironment& root)
        : source_(std::move(source)), root_(root) {}

    // Safe mode and shutdown are read at each call, while the switch is a copy from the last
    // immediate stage. It starts false, so no events are accepted before the first stage.
    bool acceptsEvents() const override {
        return sourceSwitchedOn && !root_.safeMode().value() && !root_.isShuttingDown();
    }
    void createEvent(const CalendarDraft& draft, std::function<void(CalendarSource::CreationResult)> answer) override {
        source_->createEvent(draft, std::move(answer));
    }
    void clearMutationState() override { source_->clearMutationState(); }

    // The calendar source's switch in the settings last applied.
    bool sourceSwitchedOn = false;

private:
    std::shared_ptr<CalendarSource> source_;
    AppEnvironment& root_;
};

class CalendarSourceComponent final : public AppComponent {
public:
    // The members' declaration order matters: the target and the gate are built from source_,
    // because the parameter has been moved from by then. The gate's callback holds a bare pointer
    // to the source's cues, and source_, declared before the gate, is released after it.
    CalendarSourceComponent(std::shared_ptr<CalendarSource> source, AppEnvironment& root)
        : source_(std::move(source)),
          root_(root),
          target_(std::make_shared<CalendarMutationTarget>(source_, root)),
          cueGate_(root, HUDKind::calendar, &SourceSettings::calendarEnabled,
                   [cues = &source_->cues()](bool open) { cues->setNotificationsEnabled(open); }) {
        root.registry().provide<const CalendarHub>(source_->sharedHub());
        root.registry().provide<CalendarActionTarget>(target_);
    }

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, false);
        }
        // Done while wiring rather than in the constructor, because the pause model is looked up
        // just once and must be registered by then.
        cueGate_.followNotificationPause();
    }
    void applyImmediateSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        // The gate's inputs do not include safe mode, so it is passed to the cues separately here.
        source_->cues().setAutomaticCuesAllowed(!root_.safeMode().value() && !root_.isShuttingDown());
        target_->sourceSwitchedOn = document.sources.calendarEnabled;
        cueGate_.apply(document);
        source_->cues().setActivitySettings(document.activities.calendar);
    }
    void applyExpensiveSettings(const SettingsSchema& document, const std::optional<SettingsSchema>&) override {
        const SourceSettings& sources = document.sources;
        const auto lead =
            static_cast<int>(std::clamp<std::int64_t>(sources.calendarLeadMinutes, -1'000'000, 1'000'000));
        source_->updateSettings(sources.calendarLookaheadHours, lead, sources.excludedCalendarIDs);
    }
    void shutdown() override {
        // The pause observer does nothing once shutdown has begun, so the gate has to be closed
        // explicitly.
        cueGate_.close();
        source_->cues().stopCues();
    }

private:
    std::shared_ptr<CalendarSource> source_;
    AppEnvironment& root_;
    std::shared_ptr<CalendarMutationTarget> target_;
    AutomaticCueGate cueGate_;
};

}  // namespace

ComponentFactory calendarSourceComponent() {
    return providing<CalendarSource, CalendarSourceComponent>([](AppEnvironment& root) {
        const AppEnvironmentPlatform& platform = root.platform();
        ClientSet& clients = root.clients();
        return CalendarSource::create(*platform.timeSource, *platform.wallClock, *platform.mainExecutor,
                                      {.store = clients.obtain<CalendarStoreClient>(),
                                       .wake = clients.obtain<SleepWakeClient>(),
                                       .clock = clients.obtain<SystemClockClient>(),
                                       .sounds = root.registry().require<SystemSoundService>()},
                                      currentCalendar);
    });
}

}  // namespace nimbrel
