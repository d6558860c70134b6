#include "platform/simulated/SimulatedStateKeys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/UntrustedJSON.h"
#include "platform/simulated/SimulatedScenarioError.h"

namespace nimbrel::SimulatedStateKeys {

namespace {

[[noreturn]] void fail(std::string_view key, std::string_view expected) {
    throw SimulatedScenarioError("\"" + std::string(key) + "\" must be " + std::string(expected));
}

std::string text(const nlohmann::json& value, std::string_view key) {
    if (!value.is_string()) {
        fail(key, "a string");
    }
    return value.get<std::string>();
}

std::vector<std::string> texts(const nlohmann::json& value, std::string_view key) {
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
    applications.running = texts(value, "runningApplications");
    if (applications.frontmost && !applications.isRunning(*applications.frontmost)) {
        applications.frontmost.reset();
    }
}

// A frontmost application is running: one that is not yet running is launched.
void setFrontmost(const nlohmann::json& value, SimulatedSystemState& state) {
    auto& applications = state.applications;
    if (value.is_null()) {
        applications.frontmost.reset();
        return;
    }
    std::string bundleIdentifier = text(value, "frontmostApplication");
    if (!applications.isRunning(bundleIdentifier)) {
        applications.running.push_back(bundleIdentifier);
    }
    applications.frontmost = std::move(bundleIdentifier);
}

void setOperatingSystemMajorVersion(const nlohmann::json& value, SimulatedSystemState& state) {
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
        fail("operatingSystemMajorVersion", "a non-negative integer");
    }
    state.operatingSystem.majorVersion = value.get<int>();
}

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
    const std::string hex = value.is_string() ? value.get<std::string>() : std::string();
    const char* const end = hex.data() + hex.size();
    std::uint32_t rgb = 0;
    if (hex.size() != 7 || hex.front() != '#' || std::from_chars(hex.data() + 1, end, rgb, 16).ptr != end) {
        fail("accentColor", "\"#\" and six hexadecimal digits");
    }
    state.appearance.accentColor = {
        .red = static_cast<std::uint8_t>(rgb >> 16),
        .green = static_cast<std::uint8_t>(rgb >> 8),
        .blue = static_cast<std::uint8_t>(rgb),
    };
}

// Two finite numbers, x and y, in global screen coordinates (points, y up).
void setPointerLocation(const nlohmann::json& value, SimulatedSystemState& state) {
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

void wake(const nlohmann::json& value, SimulatedSystemState& state) {
    if (value != true) {
        fail("wake", "true");
    }
    ++state.session.wakeCount;
}

void requestTestEvent(const nlohmann::json& value, SimulatedSystemState& state) {
    if (value != true) {
        fail("sendTestEvent", "true");
    }
    ++state.user.testEventRequests;
}

void editSettings(const nlohmann::json& value, SimulatedSystemState& state) {
    if (!value.is_object()) {
        fail("editSettings", "an object");
    }
    if (nestsDeeperThan(value, SimulatedUserState::maximumSettingsEditNesting)) {
        fail("editSettings",
             "nested at most " + std::to_string(SimulatedUserState::maximumSettingsEditNesting) + " levels deep");
    }
    state.user.settingsEdit = value.dump();
    ++state.user.settingsEditRequests;
}

struct Key {
    std::string_view name;
    void (*apply)(const nlohmann::json&, SimulatedSystemState&);
};

constexpr std::array keys{
    Key{"installedApplications", setInstalled},   Key{"runningApplications", setRunning},
    Key{"frontmostApplication", setFrontmost},    Key{"operatingSystemMajorVersion", setOperatingSystemMajorVersion},
    Key{"increaseContrast", setIncreaseContrast}, Key{"reduceTransparency", setReduceTransparency},
    Key{"reduceMotion", setReduceMotion},         Key{"differentiateWithoutColor", setDifferentiateWithoutColor},
    Key{"accentColor", setAccentColor},           Key{"pointerLocation", setPointerLocation},
    Key{"sessionActive", setSessionActive},       Key{"wake", wake},
    Key{"sendTestEvent", requestTestEvent},       Key{"editSettings", editSettings},
};

}  // namespace

void apply(const nlohmann::json& set, SimulatedSystemState& state) {
    if (!set.is_object()) {
        throw SimulatedScenarioError("\"set\" must be an object");
    }
    for (const auto& item : set.items()) {
        const std::string& name = item.key();
        if (std::ranges::none_of(keys, [&](const Key& key) { return key.name == name; })) {
            throw SimulatedScenarioError("unknown key \"" + name + "\"");
        }
    }
    for (const Key& key : keys) {
        if (const auto found = set.find(key.name); found != set.end()) {
            key.apply(*found, state);
        }
    }
}

}  // namespace nimbrel::SimulatedStateKeys
