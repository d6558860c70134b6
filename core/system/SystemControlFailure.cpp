/*
 * Maps each failure to a fixed string spelled like its enumerator; the views point to literals and
 * so stay valid for the whole run.
 */
#include "core/system/SystemControlFailure.h"

namespace nimbrel {

std::string_view systemControlFailureName(SystemControlFailure failure) {
    switch (failure) {
    case SystemControlFailure::noAudioOutput:
        return "noAudioOutput";
    case SystemControlFailure::outputRemoved:
        return "outputRemoved";
    case SystemControlFailure::outputNotSelectable:
        return "outputNotSelectable";
    case SystemControlFailure::noWiFiInterface:
        return "noWiFiInterface";
    case SystemControlFailure::authorizationRequired:
        return "authorizationRequired";
    case SystemControlFailure::monitoringUnavailable:
        return "monitoringUnavailable";
    case SystemControlFailure::operationFailed:
        return "operationFailed";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "operationFailed";
}

}  // namespace nimbrel
