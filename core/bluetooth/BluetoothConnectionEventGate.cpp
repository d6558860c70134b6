/*
 * Decides whether a connection signal deserves an announcement by comparing its keys with those of
 * recent records. Each evaluation drops expired records, then either stores a new record or folds
 * every matching one into a single record, and returns the verdict with the connection's name.
 * Because all matches are merged, no two stored records share a key. Each record sits in the map
 * under its own semanticIdentity, which the merge relies on when it erases.
 */
#include "core/bluetooth/BluetoothConnectionEventGate.h"

#include <algorithm>
#include <vector>

namespace nimbrel {
namespace {

bool sharesKey(const std::set<std::string>& lhs, const std::set<std::string>& rhs) {
    return std::any_of(lhs.begin(), lhs.end(), [&rhs](const std::string& key) { return rhs.contains(key); });
}

}  // namespace

void BluetoothConnectionEventGate::prune(MonotonicInstant now) {
    // The comparison is strict, so a record exactly at its limit stays: a stable one last
    // signalled at 10 s survives at 40 s and goes just after.
    std::erase_if(records_, [now](const auto& entry) {
        const Record& record = entry.second;
        return record.isProvisional ? record.firstSeen + provisionalLifetime < now
                                    : record.timestamp + stableLifetime < now;
    });
}

BluetoothConnectionEventGate::Decision BluetoothConnectionEventGate::evaluate(
    const BluetoothConnectionIdentity& identity, BluetoothAudioContent::ConnectionState state,
    const BluetoothBatteryLevels& battery, MonotonicInstant now) {
    // Pruning comes first so that an expired record cannot match and suppress a signal that should
    // count as news.
    prune(now);
    // These pointers aim at entries inside records_, so nothing may be erased until the merged
    // record has been built from them.
    std::vector<const Record*> matched;
    for (const auto& [key, record] : records_) {
        if (sharesKey(record.keys, identity.keys)) {
            matched.push_back(&record);
        }
    }
    if (matched.empty()) {
        records_[identity.semanticIdentity] = Record{.keys = identity.keys,
                                                     .semanticIdentity = identity.semanticIdentity,
                                                     .state = state,
                                                     .battery = battery,
                                                     .firstSeen = now,
                                                     .timestamp = now,
                                                     .isProvisional = identity.isProvisional};
        return {.shouldEmit = true, .semanticIdentity = identity.semanticIdentity};
    }
    // The oldest record lends its name and firstSeen; equal times fall to the smaller name, which
    // keeps the choice definite.
    const Record* survivor = *std::min_element(matched.begin(), matched.end(), [](const Record* a, const Record* b) {
        return a->firstSeen != b->firstSeen ? a->firstSeen < b->firstSeen : a->semanticIdentity < b->semanticIdentity;
    });
    // The first of several with the very same time wins.
    const Record* latest = *std::max_element(
        matched.begin(), matched.end(), [](const Record* a, const Record* b) { return a->timestamp < b->timestamp; });

    std::set<std::string> keys = identity.keys;
    bool provisional = identity.isProvisional;
    for (const Record* record : matched) {
        keys.insert(record->keys.begin(), record->keys.end());
        // One stable participant makes the result stable, so its expiry then counts from timestamp
        // instead of firstSeen.
        provisional = provisional && record->isProvisional;
    }

    bool shouldEmit = false;
    BluetoothBatteryLevels mergedBattery = battery;
    // A gap of exactly 20 s is still a repeat. The timestamp moves on even when nothing is
    // emitted, so identical stable signals at 0, 15 and 30 s announce only the first.
    if (latest->state != state || latest->timestamp + repeatWindow < now) {
        shouldEmit = true;
    } else {
        if (state == BluetoothAudioContent::ConnectionState::connected && battery.hasAnyValue()) {
            shouldEmit = battery != latest->battery;
        }
        // A repeat without levels keeps the remembered ones; otherwise the same levels arriving
        // next would look new.
        if (!battery.hasAnyValue()) {
            mergedBattery = latest->battery;
        }
    }

    Record merged{.keys = std::move(keys),
                  .semanticIdentity = survivor->semanticIdentity,
                  .state = state,
                  .battery = mergedBattery,
                  .firstSeen = survivor->firstSeen,
                  .timestamp = now,
                  .isProvisional = provisional};
    std::string name = merged.semanticIdentity;
    // The names are copied because each erase destroys the record it would be read from.
    std::vector<std::string> mergedAway;
    for (const Record* record : matched) {
        if (record->semanticIdentity != name) {
            mergedAway.push_back(record->semanticIdentity);
        }
    }
    for (const std::string& key : mergedAway) {
        records_.erase(key);
    }
    records_[name] = std::move(merged);
    return {.shouldEmit = shouldEmit, .semanticIdentity = std::move(name)};
}

std::map<std::string, std::set<std::string>> BluetoothConnectionEventGate::recordKeys() const {
    std::map<std::string, std::set<std::string>> result;
    for (const auto& [name, record] : records_) {
        result.emplace(name, record.keys);
    }
    return result;
}

}  // namespace nimbrel
