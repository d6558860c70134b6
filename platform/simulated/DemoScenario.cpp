#include "platform/simulated/DemoScenario.h"

namespace nimbrel::DemoScenario {

namespace {

// Each round starts from the same desktop, a laptop on battery online over Wi-Fi with its speakers at
// half volume, then moves the focus between a few applications; twice a round the user sends the test
// event through the island, once a short countdown runs out on it, and for a while in the middle of the
// round Increase Contrast is on. The battery runs down to the warning level; the volume goes up, the
// output is muted and then headphones become the output; the Work Focus comes on and goes off again
// (the Focus source is switched on at the start, so its baseline is taken before the first change); Low
// Power Mode comes on (and goes off again as the next round starts), and late in the round the network
// moves to a wired connection. Once every other peek has gone, the Music player is switched on in the
// settings while Music plays a track, so its now-playing peek shows (the player is switched off again,
// and stopped, as the next round starts, so each round announces the track anew).
constexpr const char* timeline = R"([
  {"at": 0, "set": {
    "installedApplications": ["com.apple.finder", "com.apple.Music", "com.spotify.client",
                              "com.apple.iCal", "com.culturedcode.ThingsMac"],
    "runningApplications": ["com.apple.finder"],
    "frontmostApplication": "com.apple.finder",
    "onACPower": false, "charging": false, "batteryPercent": 22, "lowPowerMode": false,
    "networkOnline": true, "networkInterface": "wifi",
    "audioOutputDevice": "Speakers", "audioVolume": 0.5, "audioMuted": false,
    "editSettings": {"sources": {"focusEnabled": true, "appleMusicEnabled": false}},
    "musicPlayer": {"state": "stopped"}}},
  {"at": 2, "set": {"sendTestEvent": true}},
  {"at": 5, "set": {"startTimer": 3}},
  {"at": 8, "set": {"frontmostApplication": "com.apple.Music"}},
  {"at": 10, "set": {"increaseContrast": true}},
  {"at": 12, "set": {"batteryPercent": 20}},
  {"at": 15, "set": {"audioVolume": 0.75}},
  {"at": 16, "set": {"frontmostApplication": "com.apple.iCal"}},
  {"at": 17, "set": {"audioMuted": true}},
  {"at": 19, "set": {"audioOutputDevice": "Headphones", "audioMuted": false}},
  {"at": 20, "set": {"sendTestEvent": true}},
  {"at": 22, "set": {"focusMode": "com.apple.focus.work"}},
  {"at": 24, "set": {"frontmostApplication": "com.apple.finder"}},
  {"at": 24, "set": {"lowPowerMode": true}},
  {"at": 26, "set": {"increaseContrast": false}},
  {"at": 28, "set": {"networkInterface": "wired"}},
  {"at": 30, "set": {"focusMode": null}},
  {"at": 32, "set": {"runningApplications": ["com.apple.finder"]}},
  {"at": 33, "set": {
    "runningApplications": ["com.apple.finder", "com.apple.Music"],
    "editSettings": {"sources": {"appleMusicEnabled": true}},
    "musicPlayer": {"state": "playing", "currentTrack": 0, "position": 12, "tracks": [
      {"name": "Harbour Lights", "artist": "The Quiet Coast", "album": "Evening Tide",
       "duration": 214, "id": "demo-track-1"},
      {"name": "Northbound", "artist": "The Quiet Coast", "album": "Evening Tide",
       "duration": 187, "id": "demo-track-2"}]}}},
  {"at": 38, "set": {"runningApplications": ["com.apple.finder"]}}
])";

}  // namespace

SimulatedScenario make() {
    return SimulatedScenario::parse(timeline);
}

}  // namespace nimbrel::DemoScenario
