#pragma once

namespace nimbrel {

// The island's panels on the displays, as the root's commands reach them: turning the island on again
// rebuilds them. Provided in the root's registry by the component that owns the panels.
class IslandPanelsController {
public:
    virtual ~IslandPanelsController() = default;

    // Builds the island's panels on the chosen displays and activates the store, or deactivates it when
    // no display shows the island.
    virtual void rebuild() = 0;
};

}  // namespace nimbrel
