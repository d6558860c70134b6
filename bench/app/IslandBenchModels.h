#pragma once

#include "app/shell/HUDStore.h"
#include "tests/support/IslandModels.h"

namespace nimbrel::bench {

// The models the island's views read in a benchmark: the island's models with the store active and
// consuming.
struct IslandBenchModels : testing_support::IslandModels {
    IslandBenchModels() {
        store->startConsuming();
        store->apply(HUDInput::activate());
        main.runUntilIdle();
    }
};

}  // namespace nimbrel::bench
