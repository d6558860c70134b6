// The composition root runs each phase in its fixed order: a recording component at every ID, wrapped
// around the program's own component where there is one, writes each call into the harness's log,
// beside the real effects of the wrapped components (the settings write, the appearance model's stop).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/components/ProductionComponents.h"
#include "app/shell/ComponentOrders.h"
#include "tests/app/harness/AppEnvironmentHarness.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;
using testing_support::CallLog;
using testing_support::Calls;

// The fields of the composition root in the order it builds them, each with the name it is logged by.
const std::pair<ComponentID, const char*> constructionOrder[] = {
    {ComponentID::dispatcher, "dispatcher"},
    {ComponentID::systemControls, "systemControls"},
    {ComponentID::hotKeyService, "hotKeyService"},
    {ComponentID::launchAtLogin, "launchAtLogin"},
    {ComponentID::updateChecker, "updateChecker"},
    {ComponentID::updateInstaller, "updateInstaller"},
    {ComponentID::systemSounds, "systemSounds"},
    {ComponentID::analytics, "analytics"},
    {ComponentID::haptics, "haptics"},
    {ComponentID::feedbackSounds, "feedbackSounds"},
    {ComponentID::router, "router"},
    {ComponentID::store, "store"},
    {ComponentID::settings, "settings"},
    {ComponentID::appearance, "appearance"},
    {ComponentID::navigation, "navigation"},
    {ComponentID::systemStatusHub, "systemStatusHub"},
    {ComponentID::preferences, "preferences"},
    {ComponentID::notificationPause, "notificationPause"},
    {ComponentID::sourceCoordinator, "sourceCoordinator"},
    {ComponentID::timerPersistence, "timerPersistence"},
    {ComponentID::timerSource, "timerSource"},
    {ComponentID::mediaSource, "mediaSource"},
    {ComponentID::calendarSource, "calendarSource"},
    {ComponentID::toDoSource, "toDoSource"},
    {ComponentID::fileShelfHub, "fileShelfHub"},
    {ComponentID::clipboardHistoryHub, "clipboardHistoryHub"},
    {ComponentID::volumeSource, "volumeSource"},
    {ComponentID::powerSource, "powerSource"},
    {ComponentID::connectivitySource, "connectivitySource"},
    {ComponentID::bluetoothAudioSource, "bluetoothAudioSource"},
    {ComponentID::focusSource, "focusSource"},
    {ComponentID::notificationService, "notificationService"},
    {ComponentID::permissionCenter, "permissionCenter"},
    {ComponentID::installationAdvisor, "installationAdvisor"},
    {ComponentID::overlayCoordinator, "overlayCoordinator"},
    {ComponentID::lockScreenWidget, "lockScreenWidget"},
    {ComponentID::updateAnnouncement, "updateAnnouncement"},
    {ComponentID::timerCompletion, "timerCompletion"},
    {ComponentID::statusItem, "statusItem"},
    {ComponentID::settingsWindow, "settingsWindow"},
    {ComponentID::settingsPanes, "settingsPanes"},
    {ComponentID::welcomeWindow, "welcomeWindow"},
    {ComponentID::routerPolicy, "routerPolicy"},
    {ComponentID::expensiveSettingsSchedule, "expensiveSettingsSchedule"},
    {ComponentID::notificationPauseHandling, "notificationPauseHandling"},
    {ComponentID::presentationCheck, "presentationCheck"},
    {ComponentID::safeModeNotice, "safeModeNotice"},
    {ComponentID::startedNotice, "startedNotice"},
};
// Stops the build when the table's row count and componentCount differ, so a component added to
// the program also needs its row here, at its place in the building order.
static_assert(std::size(constructionOrder) == componentCount, "every ID is built and named once");

// Searches the table by the pair's ID and dereferences the hit without testing for the end, so the
// ID must have a row in constructionOrder.
std::string nameOf(ComponentID id) {
    return std::ranges::find(constructionOrder, id, &std::pair<ComponentID, const char*>::first)->second;
}

// Logs every call, then passes it on to the component it wraps, if any. A settings call names the
// previous document by its size scale.
class RecordingComponent final : public AppComponent {
public:
    // The component passed in may be null, for an ID with no production factory; the recorder then
    // only logs. The name is looked up once here and reused for each entry.
    RecordingComponent(ComponentID id, std::shared_ptr<AppComponent> wrapped, std::shared_ptr<CallLog> log)
        : name_(nameOf(id)), wrapped_(std::move(wrapped)), log_(std::move(log)) {}

    void wire() override {
        record("wire");
        // The entry is written before the call is passed on, here and in the other phases, so
        // whatever the wrapped component logs while it runs stands after its own phase entry.
        forward(&AppComponent::wire);
    }
    void applyImmediateSettings(const SettingsSchema& document,
                                const std::optional<SettingsSchema>& previous) override {
        record("immediate", previous);
        // The settings phases take arguments, which forward() cannot pass, so they test for a
        // missing component themselves.
        if (wrapped_) {
            wrapped_->applyImmediateSettings(document, previous);
        }
    }
    void applyExpensiveSettings(const SettingsSchema& document,
                                const std::optional<SettingsSchema>& previous) override {
        record("expensive", previous);
        if (wrapped_) {
            wrapped_->applyExpensiveSettings(document, previous);
        }
    }
    void start() override {
        record("start");
        forward(&AppComponent::start);
    }
    void shutdown() override {
        record("shutdown");
        // Since the entry comes first, the appearance model's own "appearance stopped" is expected
        // right behind "shutdown appearance" in the test below.
        forward(&AppComponent::shutdown);
    }

private:
    void record(const std::string& phase, const std::optional<SettingsSchema>& previous) {
        std::ostringstream since;
        since << " since " << previous->appearance.sizeScale;
        log_->push_back(phase + " " + name_ + (previous ? since.str() : " first"));
    }
    void record(const std::string& phase) { log_->push_back(phase + " " + name_); }
    // Takes a pointer to a virtual member, so the call lands in the wrapped component's override,
    // or in the base class default where it has none.
    void forward(void (AppComponent::*phase)()) {
        if (wrapped_) {
            (*wrapped_.*phase)();
        }
    }

    std::string name_;
    // Null where the program has no component for the ID.
    std::shared_ptr<AppComponent> wrapped_;
    // Shared with the harness and the factories, so that build entries, phase entries and the
    // effects of real components fall into one sequence.
    std::shared_ptr<CallLog> log_;
};

// Goes through constructionOrder rather than the production list, so that an ID without a
// production component still gets a recorder and shows up in the log.
ComponentList recordingComponents(const std::shared_ptr<CallLog>& log) {
    const ComponentList production = productionComponents();
    ComponentList recording;
    for (const auto& [id, name] : constructionOrder) {
        const auto entry = std::ranges::find(production, id, &ComponentEntry::id);
        // An ID missing from the production list gets an empty factory, which the lambda below
        // tests before calling; its recorder then wraps nothing.
        const ComponentFactory wrapped = entry != production.end() ? entry->make : ComponentFactory();
        // The factory runs after this function has returned, when the local lists are gone, so it
        // holds copies of the ID, the production factory and the log pointer.
        recording.push_back({id, [id, wrapped, log](AppEnvironment& root) {
                                 // Logged before the production factory runs, so anything that
                                 // factory logged would follow its build entry.
                                 log->push_back(std::string("build ") + nameOf(id));
                                 return std::make_shared<RecordingComponent>(id, wrapped ? wrapped(root) : nullptr,
                                                                             log);
                             }});
    }
    return recording;
}

// Spells out expected log entries in the recorder's format: calls("immediate", {"store"}, "
// first") gives "immediate store first". The suffix stays empty for the phases that carry no
// settings.
Calls calls(const std::string& phase, const std::vector<std::string>& names, const std::string& suffix = "") {
    Calls expected;
    for (const std::string& name : names) {
        expected.push_back(phase + " " + name + suffix);
    }
    return expected;
}

// Keeps the parts in the order given. The tests compare whole lists, so a missing, extra or
// misplaced entry fails them.
Calls joined(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Written out by hand instead of taken from ComponentOrders, so that a change of the order there
// fails the test until this list is changed too. Used for both the first settings and a later
// edit.
const std::vector<std::string> immediateOrder{"sourceCoordinator",
                                              "routerPolicy",
                                              "store",
                                              "preferences",
                                              "powerSource",
                                              "bluetoothAudioSource",
                                              "focusSource",
                                              "appearance",
                                              "haptics",
                                              "feedbackSounds",
                                              "fileShelfHub",
                                              "clipboardHistoryHub",
                                              "mediaSource",
                                              "calendarSource",
                                              "lockScreenWidget",
                                              "launchAtLogin",
                                              "expensiveSettingsSchedule"};
// sourceCoordinator, calendarSource and focusSource stand in both lists and are called in both
// stages; sourceCoordinator is first in the immediate stage and last in this one.
const std::vector<std::string> expensiveOrder{"calendarSource", "hotKeyService", "overlayCoordinator", "focusSource",
                                              "sourceCoordinator"};

// Follows one program through its whole life. The steps build on each other: the log is cleared
// before each step, so a comparison sees only that step's entries, and the size scale set by the
// edit is what tells the previous document from the new one.
TEST(ComponentOrderTest, BuildsWiresAppliesStartsAndStopsEveryComponentInItsOrder) {
    AppEnvironmentHarness harness({.components = recordingComponents});
    CallLog* const log = harness.log.get();
    Calls built;
    for (const auto& [id, name] : constructionOrder) {
        built.push_back(std::string("build ") + name);
    }
    // Constructing the harness has already built the components, and nothing but building may have
    // been logged before the program starts.
    EXPECT_EQ(log->calls(), built);

    // Wiring comes before anything starts; the first settings run both stages at once, each with no
    // previous document.
    log->clear();
    harness.startAndSettle();
    // One comparison covers the whole start, 56 entries: 22 wirings, 17 immediate and 5 expensive
    // settings calls, then 12 starts. An entry that slips from one phase into another fails it.
    EXPECT_EQ(log->calls(),
              joined({calls("wire", {"updateInstaller",
                                     "updateAnnouncement",
                                     "notificationPauseHandling",
                                     "presentationCheck",
                                     "sourceCoordinator",
                                     "navigation",
                                     "haptics",
                                     "fileShelfHub",
                                     "hotKeyService",
                                     "timerCompletion",
                                     "settings",
                                     "volumeSource",
                                     "powerSource",
                                     "connectivitySource",
                                     "timerSource",
                                     "mediaSource",
                                     "bluetoothAudioSource",
                                     "calendarSource",
                                     "toDoSource",
                                     "focusSource",
                                     "permissionCenter",
                                     "lockScreenWidget"}),
                      calls("immediate", immediateOrder, " first"), calls("expensive", expensiveOrder, " first"),
                      calls("start", {"systemControls", "store", "overlayCoordinator", "lockScreenWidget",
                                      "permissionCenter", "notificationService", "statusItem", "safeModeNotice",
                                      "welcomeWindow", "installationAdvisor", "updateChecker", "startedNotice"})}));

    // An edit runs the immediate stage at once and the expensive one after the quiet period, each with
    // the document it applied before.
    log->clear();
    harness.edit([](SettingsSchema& document) { document.appearance.sizeScale = 1.2; });
    // The clock has not moved, so an expensive call in the log here would fail the comparison. The
    // suffix holds the scale before the edit, 1, and not the new 1.2.
    EXPECT_EQ(log->calls(), calls("immediate", immediateOrder, " since 1"));
    log->clear();
    // Moves the clock by exactly the quiet period, which must be enough for the expensive stage to
    // run.
    harness.advance(AppEnvironment::expensiveSettingsDelay);
    // Still "since 1" although the immediate stage has already applied 1.2: the expensive stage's
    // previous document is the one it last applied itself.
    EXPECT_EQ(log->calls(), calls("expensive", expensiveOrder, " since 1"));

    // The settings are saved in the settings store's turn (written on the file writer, which the
    // program's end waits for), the appearance model stops in its own.
    log->clear();
    // Read before the shutdown, because the last check compares it with the value afterwards.
    const std::uint64_t revision = harness.environment->routerPolicyRevision();
    harness.environment->shutdown();
    // The write is logged from the file writer, so the log is complete only after this wait.
    harness.waitForWrites();
    // Counted apart from the order below, since the moment the file writer logs the write is not
    // fixed relative to the shutdown calls.
    EXPECT_EQ(std::ranges::count(log->calls(), "write settings.json"), 1);
    // The list is split only to place the appearance model's own entry, which does not have the
    // "phase name" form, between "shutdown appearance" and "shutdown store".
    EXPECT_EQ(
        testing_support::withoutWrites(log->calls()),
        joined({calls("shutdown", {"notificationPause", "timerCompletion", "notificationService", "systemControls",
                                   "powerSource", "bluetoothAudioSource", "focusSource", "calendarSource",
                                   "routerPolicy", "expensiveSettingsSchedule", "updateChecker", "updateInstaller",
                                   "updateAnnouncement", "installationAdvisor", "settingsWindow", "settings"}),
                calls("shutdown", {"hotKeyService", "overlayCoordinator", "lockScreenWidget", "permissionCenter",
                                   "clipboardHistoryHub", "appearance"}),
                {"appearance stopped"},
                calls("shutdown", {"store", "statusItem", "mediaSource", "toDoSource", "sourceCoordinator"})}));
    // Exactly one more policy change may come from the whole shutdown; a second one, or none,
    // fails.
    EXPECT_EQ(harness.environment->routerPolicyRevision(), revision + 1) << "the router was left with the island off";
}

// The program's own components as the root builds them, each with its ID.
using BuiltComponents = std::vector<std::pair<ComponentID, AppComponent*>>;

// Each phase of a component left out of `order`, called as the root would; "phase name" for each call
// that ran the component's own code instead of the default.
template <std::size_t count, typename Phase>
Calls takingPartOutside(const std::string& phaseName, const std::array<ComponentID, count>& order,
                        const BuiltComponents& built, Phase phase) {
    // Relies on a counter that the default phase bodies raise. If it goes from 3 to 4 over the
    // call, the default ran and the component takes no part; if it stays at 3, the component's own
    // code ran and, for wire, "wire" and its name are reported.
    Calls outside;
    for (const auto& [id, component] : built) {
        // Components named in the order are skipped: they are expected to take part, and probing
        // them would run their real work a second time.
        if (std::ranges::find(order, id) != order.end()) continue;
        // The count adds up over the component's life, including calls made earlier, so only the
        // difference across this one call says anything.
        const int leftToDefault = component->phasesLeftToDefault();
        phase(*component);
        if (component->phasesLeftToDefault() == leftToDefault) outside.push_back(phaseName + " " + nameOf(id));
    }
    return outside;
}

// Guards against a component that overrides a phase but is left out of that phase's order, where
// the root would not call it. It uses the production components themselves, because a recorder
// overrides every phase and would hide which ones are left to the default.
TEST(ComponentOrderTest, EveryComponentTakingPartInAPhaseIsNamedInThatPhasesOrder) {
    // Declared before the harness because the factories fill it by reference while the harness is
    // being constructed.
    BuiltComponents built;
    AppEnvironmentHarness harness({.components = [&built](const std::shared_ptr<CallLog>&) {
        ComponentList components = productionComponents();
        for (ComponentEntry& entry : components) {
            // Replaces the factory with one that calls the old one; the captures copy the ID and
            // the old factory before the assignment overwrites it.
            entry.make = [&built, id = entry.id, make = entry.make](AppEnvironment& root) {
                std::shared_ptr<AppComponent> component = make(root);
                // Only a plain pointer is kept, so the entry is usable only as long as the program
                // holds the component; the probes therefore run while the harness is alive.
                built.emplace_back(id, component.get());
                return component;
            };
        }
        return components;
    }});
    // Stops the test here, because a component missing from the list would go unprobed and the
    // checks below would pass without it.
    ASSERT_EQ(built.size(), componentCount);

    // The building phases are probed once the program runs, shutdown once it has shut down.
    harness.startAndSettle();
    // Passed as both the new and the previous document, so the settings probes present no change.
    const SettingsSchema document = harness.environment->settings().document();
    // The probes run in the order written, as elements of a braced list are evaluated from left to
    // right: wire, both settings stages, then start.
    const Calls running =
        joined({takingPartOutside("wire", ComponentOrders::wiringOrder, built, [](AppComponent& c) { c.wire(); }),
                takingPartOutside("immediate", ComponentOrders::immediateSettingsOrder, built,
                                  [&](AppComponent& c) { c.applyImmediateSettings(document, document); }),
                takingPartOutside("expensive", ComponentOrders::expensiveSettingsOrder, built,
                                  [&](AppComponent& c) { c.applyExpensiveSettings(document, document); }),
                takingPartOutside("start", ComponentOrders::startOrder, built, [](AppComponent& c) { c.start(); })});
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // phase and name of each component missing from an order.
    EXPECT_EQ(running, Calls{});
    // Ends the program but leaves the environment in place, so the pointers in the list can still
    // be called for the shutdown probe.
    harness.environment->shutdown();
    EXPECT_EQ(
        takingPartOutside("shutdown", ComponentOrders::shutdownOrder, built, [](AppComponent& c) { c.shutdown(); }),
        Calls{});
}

}  // namespace
}  // namespace nimbrel
