#include "platform/simulated/DemoScenario.h"

namespace nimbrel::DemoScenario {

namespace {

// Each round starts from the same desktop, then moves the focus between a few applications.
constexpr const char* timeline = R"([
  {"at": 0, "set": {
    "installedApplications": ["com.apple.finder", "com.apple.Music", "com.spotify.client",
                              "com.apple.iCal", "com.culturedcode.ThingsMac"],
    "runningApplications": ["com.apple.finder"],
    "frontmostApplication": "com.apple.finder"}},
  {"at": 8, "set": {"frontmostApplication": "com.apple.Music"}},
  {"at": 16, "set": {"frontmostApplication": "com.apple.iCal"}},
  {"at": 24, "set": {"frontmostApplication": "com.apple.finder"}},
  {"at": 32, "set": {"runningApplications": ["com.apple.finder"]}}
])";

}  // namespace

SimulatedScenario make() { return SimulatedScenario::parse(timeline); }

}  // namespace nimbrel::DemoScenario
