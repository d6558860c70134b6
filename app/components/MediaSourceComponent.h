#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The music players' source: one script runner per player, each on its own serial thread with an engine
// of the players' backend it obtains (AppleScriptEngineBackend), the two players' providers over them, and
// the MediaSource on the program's continuous clock, with an ArtworkStore over the network loader and a
// decoding thread of its own as its artwork loader. It provides the MediaSource, its MediaHub and
// MediaProviderStatusState, and is the dispatcher's MediaActionTarget. While wiring it registers the
// source with the coordinator as an ordinary source (it runs while either player is enabled), tells it
// of the island's open modes, of the application in front and of wakes from the workspace's events;
// each application of the settings hands it the media activity settings and the two player switches.
// Its shutdown stops both runners, waits for their threads to fall quiet and closes the artwork store,
// joining the decoding thread.
ComponentFactory mediaSourceComponent();

}  // namespace nimbrel
