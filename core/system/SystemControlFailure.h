#pragma once

#include <string_view>

namespace nimbrel {

// Why a system control could not be read or changed.
enum class SystemControlFailure {
    noAudioOutput,
    outputRemoved,
    outputNotSelectable,
    noWiFiInterface,
    authorizationRequired,
    monitoringUnavailable,
    operationFailed,
};

// The failure's name in logs and diagnostics ("noAudioOutput", …).
std::string_view systemControlFailureName(SystemControlFailure failure);

}  // namespace nimbrel
