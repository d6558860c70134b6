/*
 * Applies a scenario's "set" object to the simulated system's state. A table pairs each key name
 * with a setter; apply first refuses unknown names and then runs the setters of the keys present,
 * in table order. The setters written here check a JSON value with small shared readers before
 * they store it, and a wrong value ends in a SimulatedScenarioError that names the key. Bluetooth
 * devices, calendars, players and to-dos are handed to key readers of their own. Requests such as
 * a wake or a timer raise a counter, so that a repeated one still changes the state.
 */
#include "platform/simulated/SimulatedStateKeys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/UntrustedJSON.h"
#include "platform/simulated/SimulatedBluetoothKeys.h"
#include "platform/simulated/SimulatedCalendarKeys.h"
#include "platform/simulated/SimulatedPlayerKeys.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedToDoKeys.h"

namespace nimbrel::SimulatedStateKeys {

namespace {

// Words the message so that `expected` completes a sentence, as in: "wake" must be true. Since it
// never returns, callers may go on after a failed check as if the value were good, without a
// return of their own.
[[noreturn]] void fail(std::string_view key, std::string_view expected) {
    throw SimulatedScenarioError("\"" + std::string(key) + "\" must be " + std::string(expected));
}

// Null is refused here; keys that accept null either test for it first or read through
// optionalText.
std::string text(const nlohmann::json& value, std::string_view key) {
    if (!value.is_string()) {
        fail(key, "a string");
    }
    return value.get<std::string>();
}

std::vector<std::string> texts(const nlohmann::json& value, std::string_view key) {
    // An empty array passes, since all_of holds for it, and gives an empty list. The array test
    // comes first because all_of would also walk the values of an object.
    if (!value.is_array() || !std::ranges::all_of(value, [](const auto& item) { return item.is_string(); })) {
        fail(key, "an array of strings");
    }
    return value.get<std::vector<std::string>>();
}

void setInstalled(const nlohmann::json& value, SimulatedSystemState& state) {
    state.applications.installed = texts(value, "installedApplications");
}

void setRunning(const nlohmann::json& value, SimulatedSystemState& state) {
    auto& applications = state.applications;
    // The list is replaced, not extended. texts throws before the assignment, so a bad value
    // leaves the old list in place.
    applications.running = texts(value, "runningApplications");
    // Keeps the rule that the frontmost application is a running one: with "a" and "b" running and
    // "b" in front, a new list of only "a" leaves no application in front.
    if (applications.frontmost && !applications.isRunning(*applications.frontmost)) {
        applications.frontmost.reset();
    }
}

// A frontmost application is running: one that is not yet running is launched.
void setFrontmost(const nlohmann::json& value, SimulatedSystemState& state) {
    auto& applications = state.applications;
    // Null only takes the application from the front; it stays in the running list.
    if (value.is_null()) {
        applications.frontmost.reset();
        return;
    }
    std::string applicationID = text(value, "frontmostApplication");
    // The test avoids a second entry for an application that is already running. The id is copied
    // into the list here because the assignment below moves it away.
    if (!applications.isRunning(applicationID)) {
        applications.running.push_back(applicationID);
    }
    applications.frontmost = std::move(applicationID);
}

void setOperatingSystemMajorVersion(const nlohmann::json& value, SimulatedSystemState& state) {
    // Range is checked on 64 bits before the value is narrowed to int. An unsigned JSON number too
    // large for int64 turns negative in the conversion and so fails the first comparison. 14.0 is
    // refused, being a floating-point number.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
        fail("operatingSystemMajorVersion", "a non-negative integer");
    }
    state.operatingSystem.majorVersion = value.get<int>();
}

// Takes JSON booleans only: 0, 1, "true" and null are all refused rather than converted.
bool flag(const nlohmann::json& value, std::string_view key) {
    if (!value.is_boolean()) {
        fail(key, "true or false");
    }
    return value.get<bool>();
}

void setIncreaseContrast(const nlohmann::json& value, SimulatedSystemState& state) {
    state.appearance.increaseContrast = flag(value, "increaseContrast");
}

void setReduceTransparency(const nlohmann::json& value, SimulatedSystemState& state) {
    state.appearance.reduceTransparency = flag(value, "reduceTransparency");
}

void setReduceMotion(const nlohmann::json& value, SimulatedSystemState& state) {
    state.appearance.reduceMotion = flag(value, "reduceMotion");
}

void setDifferentiateWithoutColor(const nlohmann::json& value, SimulatedSystemState& state) {
    state.appearance.differentiateWithoutColor = flag(value, "differentiateWithoutColor");
}

// "#" and six hexadecimal digits, two for each of red, green and blue.
void setAccentColor(const nlohmann::json& value, SimulatedSystemState& state) {
    // A value that is not a string becomes an empty text, which the length test below refuses, so
    // both mistakes share one message.
    const std::string hex = value.is_string() ? value.get<std::string>() : std::string();
    const char* const end = hex.data() + hex.size();
    std::uint32_t rgb = 0;
    // Length is tested before front() and the parse. from_chars stops at the first character that
    // is no hexadecimal digit, so the pointer reaches `end` only if all six are digits; "#12345G"
    // stops one short. Six digits fill 24 bits, so `rgb` cannot overflow.
    if (hex.size() != 7 || hex.front() != '#' || std::from_chars(hex.data() + 1, end, rgb, 16).ptr != end) {
        fail("accentColor", "\"#\" and six hexadecimal digits");
    }
    // Each cast keeps the low eight bits of the shifted value. "#3366CC" gives 0x33 (51) for red,
    // 0x3366 cut to 0x66 (102) for green and 0xCC (204) for blue.
    state.appearance.accentColor = {
        .red = static_cast<std::uint8_t>(rgb >> 16),
        .green = static_cast<std::uint8_t>(rgb >> 8),
        .blue = static_cast<std::uint8_t>(rgb),
    };
}

constexpr std::string_view notchesExpected =
    "an array of objects with \"screen\" (a screen name or a place in the screen list), \"width\" and "
    "\"height\" (points, more than 0 and at most 10000)";

// Reads "width" or "height" from an entry the caller has already found to be an object. A missing
// member fails with the same message as a bad one.
double notchDimension(const nlohmann::json& entry, const char* member) {
    constexpr double maximum = 10000;
    const auto found = entry.find(member);
    // The comparisons are negated so that NaN, for which both are false, is refused as well. Zero
    // is refused, and 10000 itself is accepted.
    if (found == entry.end() || !found->is_number() || !(found->get<double>() > 0) ||
        !(found->get<double>() <= maximum)) {
        fail("displayNotches", notchesExpected);
    }
    return found->get<double>();
}

// Each entry names a screen by its name or by its place in the screen list (0: the primary screen) and
// gives the housing's width and height.
void setDisplayNotches(const nlohmann::json& value, SimulatedSystemState& state) {
    if (!value.is_array()) {
        fail("displayNotches", notchesExpected);
    }
    // Collected apart from the state, so a bad entry further down leaves the earlier notches
    // untouched.
    std::vector<SimulatedDisplayNotch> notches;
    for (const auto& entry : value) {
        // Three members, of which "screen" is one and notchDimension demands the other two, leave
        // no room for an unknown member. The contains test is also needed for the lookup below,
        // because indexing a const object by a key it lacks is undefined.
        if (!entry.is_object() || entry.size() != 3 || !entry.contains("screen")) {
            fail("displayNotches", notchesExpected);
        }
        const auto& screen = entry["screen"];
        SimulatedDisplayNotch notch;
        if (screen.is_string()) {
            notch.screen = screen.get<std::string>();
        } else if (screen.is_number_unsigned()) {
            // The parser stores a non-negative integer as unsigned, so 0 is a place in the list
            // while -1 and 1.5 go on to fail.
            notch.screen = screen.get<std::size_t>();
        } else {
            fail("displayNotches", notchesExpected);
        }
        notch.notch = {.width = notchDimension(entry, "width"), .height = notchDimension(entry, "height")};
        notches.push_back(std::move(notch));
    }
    state.displays.notches = std::move(notches);
}

// A name, or null for no default output at all.
void setAudioOutputDevice(const nlohmann::json& value, SimulatedSystemState& state) {
    // The name is not compared with the "audioOutputs" list; the two keys are stored
    // independently.
    state.audio.outputDevice = value.is_null() ? std::nullopt : std::optional(text(value, "audioOutputDevice"));
}

void setAudioOutputs(const nlohmann::json& value, SimulatedSystemState& state) {
    state.audio.outputs = texts(value, "audioOutputs");
}

// Any number, kept as given (the client clamps it), or null for a device without a volume.
void setAudioVolume(const nlohmann::json& value, SimulatedSystemState& state) {
    if (!value.is_null() && !value.is_number()) {
        fail("audioVolume", "a number or null");
    }
    state.audio.volume = value.is_null() ? std::nullopt : std::optional(value.get<double>());
}

void setAudioMuted(const nlohmann::json& value, SimulatedSystemState& state) {
    state.audio.muted = flag(value, "audioMuted");
}

// A text, or null for none.
std::optional<std::string> optionalText(const nlohmann::json& value, std::string_view key) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        fail(key, "a string or null");
    }
    return value.get<std::string>();
}

// One of `names`, by position.
template <typename Enumeration, std::size_t count>
Enumeration oneOf(const nlohmann::json& value, std::string_view key, const std::array<std::string_view, count>& names) {
    // A value that is not a string takes the not-found path, so it gets the same message listing
    // the accepted names.
    const auto found = value.is_string() ? std::ranges::find(names, value.get<std::string>()) : names.end();
    if (found == names.end()) {
        std::string expected = "one of";
        for (const std::string_view name : names) {
            expected += " \"" + std::string(name) + "\"";
        }
        fail(key, expected);
    }
    // The position becomes the enumerator's value, so `names` must follow the enumeration from 0
    // without gaps. With the focus store's names, "absent" is at position 1 and gives the
    // enumerator of value 1. Reordering either side alone would silently change what a scenario
    // means.
    return static_cast<Enumeration>(found - names.begin());
}

// Mode, mode name and symbol are three separate keys: setting or clearing one leaves the other two
// as they were.
void setFocusMode(const nlohmann::json& value, SimulatedSystemState& state) {
    state.focus.mode = optionalText(value, "focusMode");
}

void setFocusModeName(const nlohmann::json& value, SimulatedSystemState& state) {
    state.focus.modeName = optionalText(value, "focusModeName");
}

void setFocusModeSymbol(const nlohmann::json& value, SimulatedSystemState& state) {
    state.focus.modeSymbol = optionalText(value, "focusModeSymbol");
}

// In the order of SimulatedFocusState::Store.
void setFocusStore(const nlohmann::json& value, SimulatedSystemState& state) {
    constexpr std::array<std::string_view, 3> names{"present", "absent", "damaged"};
    state.focus.store = oneOf<SimulatedFocusState::Store>(value, "focusStore", names);
}

// In the order of SimulatedFocusState::Authorization.
void setFocusStatusAuthorization(const nlohmann::json& value, SimulatedSystemState& state) {
    constexpr std::array<std::string_view, 4> names{"notDetermined", "authorized", "denied", "restricted"};
    state.focus.authorization = oneOf<SimulatedFocusState::Authorization>(value, "focusStatusAuthorization", names);
}

// Two finite numbers, x and y, in global screen coordinates (points, y up).
void setPointerLocation(const nlohmann::json& value, SimulatedSystemState& state) {
    // The type test must come first, because get<double> throws the JSON library's own exception
    // for a string, not a SimulatedScenarioError.
    const auto coordinate = [](const nlohmann::json& item) {
        return item.is_number() && std::isfinite(item.get<double>());
    };
    if (!value.is_array() || value.size() != 2 || !std::ranges::all_of(value, coordinate)) {
        fail("pointerLocation", "an array of two finite numbers, x and y");
    }
    state.pointer.location = {.x = value[0].get<double>(), .y = value[1].get<double>()};
}

void setSessionActive(const nlohmann::json& value, SimulatedSystemState& state) {
    state.session.active = flag(value, "sessionActive");
}

void setScreenLocked(const nlohmann::json& value, SimulatedSystemState& state) {
    state.session.locked = flag(value, "screenLocked");
}

void wake(const nlohmann::json& value, SimulatedSystemState& state) {
    // Only the boolean true compares equal; false is an error, not a way to skip the wake, and the
    // number 1 is refused too.
    if (value != true) {
        fail("wake", "true");
    }
    ++state.session.wakeCount;
}

// The clock is set to that time, from where it runs on: a change of the system clock.
void setClock(const nlohmann::json& value, SimulatedSystemState& state) {
    // Read before the count is raised, so if the reader throws, no clock change is counted.
    // Setting the same time again does count as one.
    state.session.clockSetTo = SimulatedCalendarKeys::dateTime(value, "clock");
    ++state.session.clockChangeCount;
}

// Records only that a change took place; the value carries no zone.
void changeTimeZone(const nlohmann::json& value, SimulatedSystemState& state) {
    if (value != true) {
        fail("timeZoneChange", "true");
    }
    ++state.session.timeZoneChangeCount;
}

void setCalendarService(const nlohmann::json& value, SimulatedSystemState& state) {
    state.calendar.serviceAvailable = flag(value, "calendarService");
}

// In the order of SimulatedCalendarState::Access.
void setCalendarAccess(const nlohmann::json& value, SimulatedSystemState& state) {
    constexpr std::array<std::string_view, 3> names{"notDetermined", "authorized", "denied"};
    state.calendar.access = oneOf<SimulatedCalendarState::Access>(value, "calendarAccess", names);
}

void setCalendars(const nlohmann::json& value, SimulatedSystemState& state) {
    state.calendar.calendars = SimulatedCalendarKeys::calendars(value, "calendars");
}

void setDefaultCalendar(const nlohmann::json& value, SimulatedSystemState& state) {
    // The id is stored as given, without a lookup in the calendar list, so the two keys may be set
    // in separate steps.
    state.calendar.defaultCalendarID = optionalText(value, "defaultCalendar");
}

void setCalendarEvents(const nlohmann::json& value, SimulatedSystemState& state) {
    state.calendar.events = SimulatedCalendarKeys::events(value, "calendarEvents");
}

void setCalendarSaveFails(const nlohmann::json& value, SimulatedSystemState& state) {
    state.calendar.saveFails = flag(value, "calendarSaveFails");
}

void setCalendarLatency(const nlohmann::json& value, SimulatedSystemState& state) {
    // Zero is allowed and means no delay in the stored value. Writing the lower bound as a negated
    // comparison refuses NaN too, and the upper bound refuses infinity.
    if (!value.is_number() || !(value.get<double>() >= 0) ||
        value.get<double>() > SimulatedCalendarState::longestLatencySeconds) {
        // The cast to int keeps to_string from adding six decimals to the limit in the message.
        fail("calendarLatency", "a number of seconds from 0 to " +
                                    std::to_string(static_cast<int>(SimulatedCalendarState::longestLatencySeconds)));
    }
    state.calendar.latencySeconds = value.get<double>();
}

void requestTestEvent(const nlohmann::json& value, SimulatedSystemState& state) {
    if (value != true) {
        fail("sendTestEvent", "true");
    }
    ++state.user.testEventRequests;
}

// A countdown of that many seconds.
void requestTimer(const nlohmann::json& value, SimulatedSystemState& state) {
    // Unlike the calendar latency, zero is refused here; the longest length itself is accepted.
    if (!value.is_number() || !(value.get<double>() > 0) ||
        value.get<double>() > SimulatedUserState::longestTimerSeconds) {
        fail("startTimer", "a number of seconds greater than zero and at most " +
                               std::to_string(static_cast<int>(SimulatedUserState::longestTimerSeconds)));
    }
    state.user.timerSeconds = value.get<double>();
    // The count tells apart two requests of equal length: "startTimer" with 60 applied twice
    // leaves timerSeconds at 60 but raises the count by two.
    ++state.user.timerStartRequests;
}

void editSettings(const nlohmann::json& value, SimulatedSystemState& state) {
    if (!value.is_object()) {
        fail("editSettings", "an object");
    }
    // Checked before dump, which descends recursively and would use stack in step with the
    // nesting.
    if (nestsDeeperThan(value, SimulatedUserState::maximumSettingsEditNesting)) {
        fail("editSettings",
             "nested at most " + std::to_string(SimulatedUserState::maximumSettingsEditNesting) + " levels deep");
    }
    // The edit is kept as JSON text and replaces the one before it; the count below makes an
    // identical second edit visible as a change.
    state.user.settingsEdit = value.dump();
    ++state.user.settingsEditRequests;
}

void setBatteryPresent(const nlohmann::json& value, SimulatedSystemState& state) {
    state.power.hasBattery = flag(value, "batteryPresent");
}

void setOnACPower(const nlohmann::json& value, SimulatedSystemState& state) {
    state.power.isOnACPower = flag(value, "onACPower");
}

void setCharging(const nlohmann::json& value, SimulatedSystemState& state) {
    state.power.isCharging = flag(value, "charging");
}

void setBatteryPercent(const nlohmann::json& value, SimulatedSystemState& state) {
    // Null clears the charge level without touching batteryPresent, which has its own key.
    if (value.is_null()) {
        state.power.batteryPercent.reset();
        return;
    }
    // Both 0 and 100 are accepted, while 50.0 is refused as a floating-point number. As with the
    // system version, an oversized unsigned number turns negative in the conversion and is
    // refused.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 100) {
        fail("batteryPercent", "an integer from 0 to 100 or null");
    }
    state.power.batteryPercent = value.get<int>();
}

void setLowPowerMode(const nlohmann::json& value, SimulatedSystemState& state) {
    state.power.isLowPowerModeOn = flag(value, "lowPowerMode");
}

// true or false, or null for a machine without Wi-Fi.
void setWiFiPowered(const nlohmann::json& value, SimulatedSystemState& state) {
    state.network.wifiPowered = value.is_null() ? std::nullopt : std::optional(flag(value, "wifiPowered"));
}

void setNetworkOnline(const nlohmann::json& value, SimulatedSystemState& state) {
    state.network.isOnline = flag(value, "networkOnline");
}

// The interface of an online path; "none" is what an offline path has, so it is not offered.
void setNetworkInterface(const nlohmann::json& value, SimulatedSystemState& state) {
    const auto interfaceClass = interfaceClassFromRawValue(value.is_string() ? value.get<std::string>() : "");
    // The optional is tested before it is read. "none" needs its own test because it is a value of
    // the enumeration.
    if (!interfaceClass || *interfaceClass == ConnectivityContent::InterfaceClass::none) {
        fail("networkInterface", "\"wifi\", \"wired\", \"cellular\" or \"other\"");
    }
    // Changes the interface alone; whether the path is online stays with "networkOnline".
    state.network.interface = *interfaceClass;
}

void setNetworkExpensive(const nlohmann::json& value, SimulatedSystemState& state) {
    state.network.isExpensive = flag(value, "networkExpensive");
}

// `apply` is a plain function pointer, so a lambda in the table must not capture anything. The
// setters repeat their key's name for their messages, so renaming a key means changing both
// places.
struct Key {
    std::string_view name;
    void (*apply)(const nlohmann::json&, SimulatedSystemState&);
};

// Row order is the order of application. "runningApplications" must stay ahead of
// "frontmostApplication": the list is replaced first, and the frontmost application is then added
// to it if missing. The other way round, the new list could push the application just brought to
// the front out again.
constexpr std::array keys{
    Key{"installedApplications", setInstalled},
    Key{"runningApplications", setRunning},
    Key{"frontmostApplication", setFrontmost},
    Key{"operatingSystemMajorVersion", setOperatingSystemMajorVersion},
    Key{"increaseContrast", setIncreaseContrast},
    Key{"reduceTransparency", setReduceTransparency},
    Key{"reduceMotion", setReduceMotion},
    Key{"differentiateWithoutColor", setDifferentiateWithoutColor},
    Key{"accentColor", setAccentColor},
    // The displays' camera housings, which no Linux display reports.
    Key{"displayNotches", setDisplayNotches},
    Key{"pointerLocation", setPointerLocation},
    Key{"sessionActive", setSessionActive},
    Key{"screenLocked", setScreenLocked},
    Key{"wake", wake},
    Key{"audioOutputDevice", setAudioOutputDevice},
    Key{"audioOutputs", setAudioOutputs},
    Key{"audioVolume", setAudioVolume},
    Key{"audioMuted", setAudioMuted},
    Key{"focusMode", setFocusMode},
    Key{"focusModeName", setFocusModeName},
    Key{"focusModeSymbol", setFocusModeSymbol},
    Key{"focusStore", setFocusStore},
    Key{"focusStatusAuthorization", setFocusStatusAuthorization},
    Key{"batteryPresent", setBatteryPresent},
    Key{"onACPower", setOnACPower},
    Key{"charging", setCharging},
    Key{"batteryPercent", setBatteryPercent},
    Key{"lowPowerMode", setLowPowerMode},
    Key{"networkOnline", setNetworkOnline},
    Key{"networkInterface", setNetworkInterface},
    Key{"networkExpensive", setNetworkExpensive},
    Key{"bluetoothHost",
        [](const nlohmann::json& value, SimulatedSystemState& state) {
            state.bluetooth.hostAvailable = flag(value, "bluetoothHost");
        }},
    Key{"bluetoothAccess",
        [](const nlohmann::json& value, SimulatedSystemState& state) {
            state.bluetooth.accessGranted = flag(value, "bluetoothAccess");
        }},
    Key{"bluetoothDevices",
        [](const nlohmann::json& value, SimulatedSystemState& state) {
            // Only the Bluetooth section is passed on, after the host and access flags of the same
            // set have been applied.
            SimulatedBluetoothKeys::applyDevices(value, state.bluetooth);
        }},
    Key{"wifiPowered", setWiFiPowered},
    Key{"clock", setClock},
    Key{"timeZoneChange", changeTimeZone},
    Key{"calendarService", setCalendarService},
    Key{"calendarAccess", setCalendarAccess},
    Key{"calendars", setCalendars},
    Key{"defaultCalendar", setDefaultCalendar},
    Key{"calendarEvents", setCalendarEvents},
    Key{"calendarSaveFails", setCalendarSaveFails},
    Key{"calendarLatency", setCalendarLatency},
    Key{"sendTestEvent", requestTestEvent},
    Key{"startTimer", requestTimer},
    Key{"editSettings", editSettings},
    Key{"musicPlayer",
        [](const nlohmann::json& value, SimulatedSystemState& state) {
            // Both player keys share one reader; the section passed in decides which player
            // changes.
            SimulatedPlayerKeys::apply(value, "musicPlayer", state.players.music);
        }},
    Key{"spotifyPlayer",
        [](const nlohmann::json& value, SimulatedSystemState& state) {
            SimulatedPlayerKeys::apply(value, "spotifyPlayer", state.players.spotify);
        }},
    Key{"thingsApplication",
        [](const nlohmann::json& value, SimulatedSystemState& state) {
            SimulatedToDoKeys::apply(value, state.toDoApplication);
        }},
};

}  // namespace

// An empty object is valid and changes nothing. Keys left out keep their present values, so
// successive sets build on each other.
void apply(const nlohmann::json& set, SimulatedSystemState& state) {
    if (!set.is_object()) {
        throw SimulatedScenarioError("\"set\" must be an object");
    }
    // All names are checked before any setter runs, so a misspelt key throws with `state` still
    // unchanged.
    for (const auto& item : set.items()) {
        const std::string& name = item.key();
        if (std::ranges::none_of(keys, [&](const Key& key) { return key.name == name; })) {
            throw SimulatedScenarioError("unknown key \"" + name + "\"");
        }
    }
    // Walks the table and not the object, so the order in which a scenario writes its keys has no
    // effect on the result.
    for (const Key& key : keys) {
        // A key given as null is present and reaches its setter, where null may mean "none"; only
        // an absent key is passed over.
        if (const auto found = set.find(key.name); found != set.end()) {
            key.apply(*found, state);
        }
    }
}

}  // namespace nimbrel::SimulatedStateKeys
