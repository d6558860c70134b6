#include "platform/simulated/DemoScenario.h"

namespace nimbrel::DemoScenario {

namespace {

// Each round starts from the same desktop, then moves the focus between a few applications; twice a
// round the user sends the test event through the island, once a short countdown runs out on it, and
// for a while in the middle of the round Increase Contrast is on. The simulated audio output starts each
// round on its speakers at half volume; once the countdown's finish has left the island the volume goes
// up, the output is muted, and then headphones become the output.
constexpr const char* timeline = R"([
  {"at": 0, "set": {
    "installedApplications": ["com.apple.finder", "com.apple.Music", "com.spotify.client",
                              "com.apple.iCal", "com.culturedcode.ThingsMac"],
    "runningApplications": ["com.apple.finder"],
    "frontmostApplication": "com.apple.finder",
    "audioOutputDevice": "Speakers", "audioVolume": 0.5, "audioMuted": false}},
  {"at": 2, "set": {"sendTestEvent": true}},
  {"at": 5, "set": {"startTimer": 3}},
  {"at": 8, "set": {"frontmostApplication": "com.apple.Music"}},
  {"at": 10, "set": {"increaseContrast": true}},
  {"at": 15, "set": {"audioVolume": 0.75}},
  {"at": 16, "set": {"frontmostApplication": "com.apple.iCal"}},
  {"at": 17, "set": {"audioMuted": true}},
  {"at": 19, "set": {"audioOutputDevice": "Headphones", "audioMuted": false}},
  {"at": 20, "set": {"sendTestEvent": true}},
  {"at": 24, "set": {"frontmostApplication": "com.apple.finder"}},
  {"at": 26, "set": {"increaseContrast": false}},
  {"at": 32, "set": {"runningApplications": ["com.apple.finder"]}}
])";

}  // namespace

SimulatedScenario make() {
    return SimulatedScenario::parse(timeline);
}

}  // namespace nimbrel::DemoScenario
