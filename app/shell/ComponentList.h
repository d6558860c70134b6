#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/shell/AppComponent.h"
#include "app/shell/ComponentID.h"

namespace nimbrel {

class AppEnvironment;

// Builds one component for the root; called once, in the order of ComponentID, after the components
// before it are built. It may read the root's platform and registry and provide to the registry.
using ComponentFactory = std::function<std::shared_ptr<AppComponent>(AppEnvironment& root)>;

struct ComponentEntry {
    ComponentID id;
    ComponentFactory make;
};

// What the root is built of: at most one entry per ID; an ID without one has no component.
using ComponentList = std::vector<ComponentEntry>;

}  // namespace nimbrel
