#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The connectivity source over the platform's network path client and the system status hub,
// provided as ConnectivitySource. While wiring it registers with the source coordinator as a
// live-status source.
ComponentFactory connectivitySourceComponent();

}  // namespace nimbrel
