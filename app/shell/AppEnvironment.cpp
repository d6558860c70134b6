// Construction of the composition root: its own values first, then every component in the order of
// ComponentID.
#include "app/shell/AppEnvironment.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "core/settings/SystemTransientPresentationPolicy.h"
#include "platform/StartSteps.h"
#include "platform/appearance/SystemAppearanceClientChooser.h"
#include "platform/clipboard/ClipboardWriterChooser.h"

namespace nimbrel {

std::shared_ptr<AppEnvironment> AppEnvironment::create(AppEnvironmentPlatform platform,
                                                       const ComponentList& components) {
    // The factories get a reference to the root, so they run once it is fully constructed; if one
    // throws, the shared pointer releases what was built so far.
    auto environment = std::make_shared<AppEnvironment>(Passkey(), std::move(platform));
    environment->build(components);
    return environment;
}

// `platform_` is declared first, so `clients()` already works for the two members after it. A
// simulated system without a known version counts as a default OperatingSystemVersion.
AppEnvironment::AppEnvironment(Passkey, AppEnvironmentPlatform platform)
    : platform_(std::move(platform)),
      desktopShowsVolumePopup_(clients().context().simulatedRun
                                   ? SystemTransientPresentationPolicy::simulatedSystemShowsVolumePopup(
                                         clients()
                                             .obtain<SystemAppearanceClient>()
                                             ->operatingSystemVersion()
                                             .value_or(OperatingSystemVersion{})
                                             .major)
                                   : SystemTransientPresentationPolicy::desktopShowsVolumePopup(
                                         qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString())),
      clipboard_(clients().obtain<ClipboardWriter>()) {}

AppEnvironment::~AppEnvironment() = default;

// Files the entries by ID before building, so the order of the list does not matter and a
// duplicate is refused before any component exists.
void AppEnvironment::build(const ComponentList& components) {
    std::array<const ComponentFactory*, componentCount> factories{};
    for (const ComponentEntry& entry : components) {
        // A reference to the slot itself, so that the assignment below fills it.
        const auto*& factory = factories[static_cast<std::size_t>(entry.id)];
        if (factory != nullptr) {
            throw std::logic_error("two components for the ID " + std::to_string(static_cast<int>(entry.id)));
        }
        factory = &entry.make;
    }
    for (const ComponentID id : allComponentIDs) {
        // An ID without an entry leaves its slot null, which `runPhase` skips.
        if (const ComponentFactory* factory = factories[static_cast<std::size_t>(id)]) {
            components_[static_cast<std::size_t>(id)] = (*factory)(*this);
        }
    }
    StartSteps::mark("components built");
    // Fetched last, because the components fill the registry while they are built.
    router_ = registry_.require<SerialEventRouter>();
    store_ = registry_.require<HUDStore>();
    settings_ = registry_.require<SettingsStore>();
}

}  // namespace nimbrel
