/*
 * Compares two lists of outputs by UID alone, running one set difference in both directions. Each
 * call collects the UIDs of one list, filters copies out of the other and sorts them, so neither
 * input changes and their order need not match.
 */
#include "core/bluetooth/BluetoothAudioEndpointDelta.h"

#include <algorithm>
#include <set>
#include <string>

namespace nimbrel {
namespace {

// The entries of `from` whose UID `other` lacks, ascending by UID.
std::vector<AudioRouteSnapshot> missingFrom(const std::vector<AudioRouteSnapshot>& from,
                                            const std::vector<AudioRouteSnapshot>& other) {
    std::set<std::string> otherUIDs;
    for (const AudioRouteSnapshot& output : other) {
        otherUIDs.insert(output.deviceUID);
    }
    std::vector<AudioRouteSnapshot> result;
    std::copy_if(from.begin(), from.end(), std::back_inserter(result),
                 [&otherUIDs](const AudioRouteSnapshot& output) { return !otherUIDs.contains(output.deviceUID); });
    // Stable, so entries sharing a UID keep their input order.
    std::stable_sort(result.begin(), result.end(), [](const AudioRouteSnapshot& a, const AudioRouteSnapshot& b) {
        return a.deviceUID < b.deviceUID;
    });
    return result;
}

}  // namespace

BluetoothAudioEndpointDelta BluetoothAudioEndpointDelta::between(const std::vector<AudioRouteSnapshot>& previous,
                                                                 const std::vector<AudioRouteSnapshot>& current) {
    // With UIDs a, b before and b, c now, added holds c and removed holds a.
    return {.added = missingFrom(current, previous), .removed = missingFrom(previous, current)};
}

}  // namespace nimbrel
