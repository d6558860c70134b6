/*
 * Turns a scenario's array of Bluetooth devices into the device list of the state. applyDevices
 * hands each item to device, which starts from the defaults of the struct and overwrites the
 * members that are given. The first unfit value ends the whole read by an exception from refuse.
 */
#include "platform/simulated/SimulatedBluetoothKeys.h"

#include <string>

#include "platform/simulated/SimulatedScenarioError.h"

namespace nimbrel::SimulatedBluetoothKeys {

namespace {

[[noreturn]] void refuse(std::string_view expected) {
    throw SimulatedScenarioError("\"bluetoothDevices\" must be " + std::string(expected));
}

SimulatedBluetoothDevice device(const nlohmann::json& item) {
    // contains has to come before the lookup, because operator[] on a const JSON object requires
    // the key to exist.
    if (!item.is_object() || !item.contains("address") || !item["address"].is_string()) {
        refuse("an array of objects with an \"address\" string");
    }
    SimulatedBluetoothDevice result{.address = item["address"].get<std::string>()};
    for (const auto& [member, value] : item.items()) {
        if (member == "address") {
            continue;
        }
        // A value of the wrong kind or range fails the condition of its branch and ends in the
        // last else, just as an unknown member does. A class number of 63 is taken, 64 is refused.
        if (member == "name" && (value.is_string() || value.is_null())) {
            result.name = value.is_null() ? std::nullopt : std::optional(value.get<std::string>());
        } else if ((member == "majorClass" || member == "minorClass") && value.is_number_unsigned() &&
                   value.get<std::uint64_t>() < 64) {
            (member == "majorClass" ? result.majorClass : result.minorClass) = value.get<std::uint32_t>();
        } else if (member == "connected" && value.is_boolean()) {
            result.connected = value.get<bool>();
        } else if (member == "battery" && value.is_null()) {
            result.battery.reset();
        } else if (member == "battery" && value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                   value.get<std::int64_t>() <= 100) {
            result.battery = value.get<int>();
        } else {
            refuse(
                "devices with a string or null \"name\", class numbers under 64, a truth value \"connected\" "
                "and a \"battery\" from 0 to 100 or null; not \"" +
                member + "\" as given");
        }
    }
    return result;
}

}  // namespace

void applyDevices(const nlohmann::json& value, SimulatedBluetoothState& bluetooth) {
    if (!value.is_array()) {
        refuse("an array");
    }
    std::vector<SimulatedBluetoothDevice> devices;
    for (const nlohmann::json& item : value) {
        devices.push_back(device(item));
    }
    // Assigned only once all items are read, so a refused item leaves the old list whole. An empty
    // array clears the list.
    bluetooth.devices = std::move(devices);
}

}  // namespace nimbrel::SimulatedBluetoothKeys
