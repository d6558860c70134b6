#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The music players' source: the two players' providers over the players it obtains (MediaPlayerBackend):
// the MPRIS players of the session bus, asked directly, or the simulated system's, each reached through
// its scripts on a runner of its own serial thread; and the MediaSource on the program's continuous
// clock, with an ArtworkStore over the network loader and a
// decoding thread of its own as its artwork loader. It provides the MediaSource, its MediaHub and
// MediaProviderStatusState, and is the dispatcher's MediaActionTarget. While wiring it registers the
// source with the coordinator as an ordinary source (it runs while either player is enabled), tells it
// of the island's open modes, of the application in front and of wakes from the workspace's events, and
// follows the session bus while the source runs, each change a player tells bringing the source's next
// poll forward; each application of the settings hands it the media activity settings and the two player
// switches. Its shutdown stops the runners, waits for their threads to fall quiet and closes the artwork
// store, joining the decoding thread.
ComponentFactory mediaSourceComponent();

}  // namespace nimbrel
