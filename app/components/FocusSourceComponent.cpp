#include "app/components/FocusSourceComponent.h"

#include <memory>
#include <utility>

#include "app/components/CueGatedSourceComponent.h"
#include "app/components/ProvidedComponent.h"
#include "app/sources/FocusSource.h"
#include "platform/FocusStatusClientChooser.h"
#include "platform/FocusStoreClientChooser.h"

namespace nimbrel {

ComponentFactory focusSourceComponent() {
    return providing<FocusSource, CueGatedSourceComponent<FocusSource, HUDKind::focus, &SourceSettings::focusEnabled,
                                                          &NotificationSettings::focus>>([](AppEnvironment& root) {
        const AppEnvironmentPlatform& platform = root.platform();
        return FocusSource::create(*platform.timeSource, root.registry().require<SystemStatusHub>(), platform.files,
                                   root.clients().obtain<FocusStatusClient>(),
                                   root.clients().obtain<FocusStoreClient>()->homeDirectory(), *platform.mainExecutor);
    });
}

}  // namespace nimbrel
