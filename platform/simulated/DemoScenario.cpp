#include "platform/simulated/DemoScenario.h"

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace nimbrel::DemoScenario {

namespace {

// Each round starts from the same desktop, a laptop on battery online over Wi-Fi with its speakers at half
// volume, then moves the focus between a few applications; a short countdown runs out on the island (its
// end is announced there: the simulated desktop shows no notifications), and for a while in the middle of
// the round Increase Contrast is on. It plays only what a person meets on the island: the diagnostics
// page's test event is not among it. The battery runs down to the warning level; the volume goes up, the
// output is muted and then headphones become the output; the Work Focus comes on and goes off again (the
// Focus source is switched on at the start, so its baseline is taken before the first change); Low Power
// Mode comes on, and late in the round the network moves to a wired connection. A pair of Bluetooth
// headphones connects with its battery at 72 % and disconnects again a little later (the Bluetooth audio
// source is switched on at the start). Once every other peek has gone, the Music player is switched on in
// the settings while Music plays a track, so its now-playing peek shows (the player is switched off again,
// and stopped, as the next round starts, so each round announces the track anew). The album's cover is
// drawn by coverArt() below and given to both tracks. Then the clock is set to ten seconds before ten
// o'clock on a Monday and a meeting at five past ten with a link to join it arrives in the work calendar:
// at ten the island announces it with its join button and the hourly chime sounds (the calendar source and
// the chime are switched on at the start; the meeting leaves the calendar as the round ends, so each round
// announces it anew). Then the to-do application runs and its source is switched on, so the first reading
// of its Today list peeks; it is switched off again as the next round starts, so each round announces the
// list anew. Last, with the island quiet again, the round puts the desktop back as it started (Low Power
// Mode off, the speakers at half volume, Wi-Fi), one peek after the other, and waits for them: the next
// round starts on a quiet island, so no peek of a round comes while another one shows and cuts it short.
constexpr const char* timelineBeforeCover = R"([
  {"at": 0, "set": {
    "installedApplications": ["org.gnome.Nautilus", "org.gnome.Settings", "org.gnome.Music", "com.spotify.Client",
                              "org.gnome.Calendar", "org.gnome.Todo"],
    "runningApplications": ["org.gnome.Nautilus"],
    "frontmostApplication": "org.gnome.Nautilus",
    "onACPower": false, "charging": false, "batteryPercent": 22, "lowPowerMode": false,
    "networkOnline": true, "networkInterface": "wifi",
    "audioOutputDevice": "Speakers", "audioVolume": 0.5, "audioMuted": false,
    "bluetoothDevices": [],
    "editSettings": {"sources": {"focusEnabled": true, "appleMusicEnabled": false, "calendarEnabled": true,
                                 "thingsEnabled": false, "bluetoothAudioEnabled": true},
                     "activities": {"calendar": {"playHourlyChime": true}},
                     "notifications": {"systemIntegration": {"timerAlertDestination": "island"}}},
    "calendars": [{"id": "demo-work", "title": "Work", "account": "Office", "color": "#3478F6"},
                  {"id": "demo-holidays", "title": "Holidays", "color": "#34C759", "writable": false}],
    "defaultCalendar": "demo-work",
    "calendarEvents": [],
    "musicPlayer": {"state": "stopped"},
    "thingsApplication": {"toDos": [
      {"title": "Send the quarterly figures", "id": "demo-todo-1", "due": 5400, "list": "Work", "tags": "Office"},
      {"title": "Water the plants", "id": "demo-todo-2", "list": "Home"},
      {"title": "Book the dentist", "id": "demo-todo-3", "due": 7200, "tags": "Errand, Phone"}]}}},
  {"at": 5, "set": {"startTimer": 3}},
  {"at": 8, "set": {"frontmostApplication": "org.gnome.Music"}},
  {"at": 10, "set": {"increaseContrast": true}},
  {"at": 12, "set": {"batteryPercent": 20}},
  {"at": 15, "set": {"audioVolume": 0.75}},
  {"at": 16, "set": {"frontmostApplication": "org.gnome.Calendar"}},
  {"at": 17, "set": {"audioMuted": true}},
  {"at": 19, "set": {"audioOutputDevice": "Headphones", "audioMuted": false}},
  {"at": 22, "set": {"focusMode": "org.nimbrel.focus.work"}},
  {"at": 24, "set": {"frontmostApplication": "org.gnome.Nautilus"}},
  {"at": 24, "set": {"lowPowerMode": true}},
  {"at": 26, "set": {"increaseContrast": false}},
  {"at": 27, "set": {"networkInterface": "wired"}},
  {"at": 30, "set": {"focusMode": null}},
  {"at": 32, "set": {"runningApplications": ["org.gnome.Nautilus"]}},
  {"at": 36, "set": {
    "runningApplications": ["org.gnome.Nautilus", "org.gnome.Music"],
    "editSettings": {"sources": {"appleMusicEnabled": true}},
    "musicPlayer": {"state": "playing", "currentTrack": 0, "position": 12, "tracks": [
      {"name": "Harbour Lights", "artist": "The Quiet Coast", "album": "Evening Tide",
       "duration": 214, "id": "demo-track-1", "artworkData": )";
constexpr const char* timelineBetweenCovers = R"(},
      {"name": "Northbound", "artist": "The Quiet Coast", "album": "Evening Tide",
       "duration": 187, "id": "demo-track-2", "artworkData": )";
constexpr const char* timelineAfterCovers = R"(}]}}},
  {"at": 37, "set": {"bluetoothDevices": [
    {"address": "AA:BB:CC:DD:EE:01", "name": "Studio Headphones", "connected": true, "battery": 72}]}},
  {"at": 38, "set": {"clock": "2026-03-02T09:59:50"}},
  {"at": 39, "set": {"calendarEvents": [
    {"id": "demo-design-review", "title": "Design review", "start": "2026-03-02T10:05", "end": "2026-03-02T10:35",
     "calendar": "demo-work", "location": "Room 4", "url": "https://meet.example.com/design-review"},
    {"id": "demo-planning", "title": "Sprint planning", "start": "2026-03-02T14:00", "end": "2026-03-02T15:00",
     "calendar": "demo-work"}]}},
  {"at": 42, "set": {"runningApplications": ["org.gnome.Nautilus"]}},
  {"at": 44, "set": {"bluetoothDevices": [
    {"address": "AA:BB:CC:DD:EE:01", "name": "Studio Headphones", "connected": false, "battery": 72}]}},
  {"at": 52, "set": {
    "runningApplications": ["org.gnome.Nautilus", "org.gnome.Todo"],
    "editSettings": {"sources": {"thingsEnabled": true}}}},
  {"at": 58, "set": {"frontmostApplication": "org.gnome.Nautilus", "calendarEvents": []}},
  {"at": 59, "set": {"lowPowerMode": false, "batteryPercent": 22}},
  {"at": 61, "set": {"audioOutputDevice": "Speakers", "audioVolume": 0.5, "audioMuted": false}},
  {"at": 63, "set": {"networkInterface": "wifi", "bluetoothDevices": []}},
  {"at": 72, "set": {"frontmostApplication": "org.gnome.Nautilus"}}
])";

// The album's cover, "Evening Tide": a sun going down over the sea, 64 pixels square, as a plain-text
// portable pixmap, so that it travels in the scenario's JSON as it is.
std::string coverArt() {
    constexpr int side = 64;
    constexpr int horizon = 40;
    constexpr int sunX = 32;
    constexpr int sunY = 38;
    constexpr int sunRadius = 11;
    std::string pixmap = "P3\n" + std::to_string(side) + " " + std::to_string(side) + "\n255\n";
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int dx = x - sunX;
            const int dy = y - sunY;
            int red = 0;
            int green = 0;
            int blue = 0;
            if (y < horizon && dx * dx + dy * dy <= sunRadius * sunRadius) {
                red = 255;
                green = 212;
                blue = 120;
            } else if (y < horizon) {  // the sky, from night blue above to orange at the horizon
                red = 40 + 210 * y / horizon;
                green = 30 + 110 * y / horizon;
                blue = 100 - 30 * y / horizon;
            } else {  // the sea, with the sun's glitter on every third row below it
                const bool glitter = (y - horizon) % 3 == 0 && std::abs(dx) < sunRadius - (y - horizon) / 2;
                red = glitter ? 240 : 24 + 60 * (side - y) / (side - horizon);
                green = glitter ? 170 : 52;
                blue = glitter ? 110 : 96;
            }
            pixmap += std::to_string(red) + " " + std::to_string(green) + " " + std::to_string(blue) +
                      (x + 1 < side ? " " : "\n");
        }
    }
    return pixmap;
}

}  // namespace

SimulatedScenario make() {
    const std::string cover = nlohmann::json(coverArt()).dump();
    return SimulatedScenario::parse(std::string(timelineBeforeCover) + cover + timelineBetweenCovers + cover +
                                    timelineAfterCovers);
}

}  // namespace nimbrel::DemoScenario
