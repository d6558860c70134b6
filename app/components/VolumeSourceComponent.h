#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The volume source over the platform's audio output client and the shared system status hub, provided
// as VolumeSource and as the dispatcher's VolumeActionTarget. While wiring it registers with the source
// coordinator as a live-status source: it runs whenever any source runs, so the hub's volume stays live
// while its notifications are off. A change of output device is announced as long as the system's
// major version, read from the system's look at that moment, is one that does not announce it itself.
// After each wake from sleep (the platform's SleepWakeClient) the running source binds its client again.
ComponentFactory volumeSourceComponent();

}  // namespace nimbrel
