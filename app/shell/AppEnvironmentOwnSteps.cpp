// The root's own steps, which stand in the phase orders between the components: the router's policy,
// the expensive stage's schedule, the root's observers and the start-up log lines.
#include <functional>
#include <optional>
#include <utility>

#include <QString>

#include "app/shell/AppEnvironment.h"
#include "app/shell/BrandConfig.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

// A step of the root's own as a component: each phase calls the root where the step acts.
class OwnStep final : public AppComponent {
public:
    using SettingsPhase =
        std::function<void(const SettingsSchema& document, const std::optional<SettingsSchema>& previous)>;

    // An empty member means the step has no part in that phase, so a designated initialiser names
    // just the phases it needs. There is no member for the expensive stage, so a step that needed
    // it would have to add one, with its override.
    struct Phases {
        std::function<void()> wire{};
        SettingsPhase immediateSettings{};
        std::function<void()> start{};
        std::function<void()> shutdown{};
    };

    // The root is not known when the list is made, so this keeps a recipe and calls it with the
    // root once the component is built. That lets the callbacks capture that root by reference.
    static ComponentFactory factory(std::function<Phases(AppEnvironment& root)> phases) {
        return [phases = std::move(phases)](AppEnvironment& root) { return std::make_shared<OwnStep>(phases(root)); };
    }

    explicit OwnStep(Phases phases) : phases_(std::move(phases)) {}

    // A phase the step has no part in is left to the default, as in any other component.
    void wire() override {
        // Calling an empty std::function throws std::bad_function_call, hence the test before each
        // forwarded call.
        if (phases_.wire) {
            phases_.wire();
        } else {
            AppComponent::wire();
        }
    }
    void applyImmediateSettings(const SettingsSchema& document,
                                const std::optional<SettingsSchema>& previous) override {
        if (phases_.immediateSettings) {
            phases_.immediateSettings(document, previous);
        } else {
            AppComponent::applyImmediateSettings(document, previous);
        }
    }
    void start() override {
        if (phases_.start) {
            phases_.start();
        } else {
            AppComponent::start();
        }
    }
    void shutdown() override {
        if (phases_.shutdown) {
            phases_.shutdown();
        } else {
            AppComponent::shutdown();
        }
    }

private:
    Phases phases_;
};

}  // namespace

// A callback given here runs only if its ID also stands in that phase's order in
// ComponentOrders.h. For example, routerPolicy fills immediateSettings and shutdown, and is named
// in both of those orders.
ComponentList AppEnvironment::ownSteps() {
    return {
        {ComponentID::routerPolicy, OwnStep::factory([](AppEnvironment& root) {
             // Shutdown has its own hand-over because isShuttingDown_ is already set by then and
             // pushRouterPolicy would return without doing anything.
             return OwnStep::Phases{
                 .immediateSettings =
                     [&root](const SettingsSchema& document, const std::optional<SettingsSchema>& previous) {
                         root.handOverRouterPolicyIfNeeded(document, previous);
                     },
                 .shutdown = [&root] { root.leaveRouterWithIslandOff(); },
             };
         })},
        {ComponentID::expensiveSettingsSchedule, OwnStep::factory([](AppEnvironment& root) {
             // Both documents are ignored, as the expensive stage reads the current one when it
             // runs and keeps its own record of the last. Cancelling at shutdown is what stops a
             // waiting stage, since applyExpensiveSettings does not test isShuttingDown_ itself.
             return OwnStep::Phases{
                 .immediateSettings =
                     [&root](const SettingsSchema&, const std::optional<SettingsSchema>&) {
                         root.scheduleExpensiveSettingsApply();
                     },
                 .shutdown = [&root] { root.pendingExpensiveSettingsTask_.cancel(); },
             };
         })},
        {ComponentID::notificationPauseHandling, OwnStep::factory([](AppEnvironment& root) {
             return OwnStep::Phases{.wire = [&root] { root.installNotificationPauseHandling(); }};
         })},
        {ComponentID::presentationCheck, OwnStep::factory([](AppEnvironment& root) {
             return OwnStep::Phases{.wire = [&root] { root.installPresentationCheck(); }};
         })},
        {ComponentID::safeModeNotice, OwnStep::factory([](AppEnvironment& root) {
             return OwnStep::Phases{.start = [&root] {
                 // Read when the phase runs, not when the step is built, because start() sets the
                 // flag just before wiring.
                 if (root.safeMode_.value()) {
                     AppLogger::app().notice(QStringLiteral("safe mode: sources disabled for this run"));
                 }
             }};
         })},
        {ComponentID::startedNotice, OwnStep::factory([](AppEnvironment&) {
             return OwnStep::Phases{.start = [] {
                 const std::string_view id = BrandConfig::applicationID;
                 // A string_view need not end in a null character, so the length is passed along
                 // with the pointer.
                 AppLogger::app().info(QStringLiteral("started (application ID: %1)")
                                           .arg(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))));
             }};
         })},
    };
}

}  // namespace nimbrel
