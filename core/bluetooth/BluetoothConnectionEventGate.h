#pragma once

#include <map>
#include <set>
#include <string>

#include "core/bluetooth/BluetoothConnectionIdentity.h"
#include "core/events/BluetoothAudioContent.h"
#include "core/time/MonotonicInstant.h"

namespace nimbrel {

// The memory of recent connection signals that tells news from repeats. Signals that share a key belong
// to one connection, which keeps the name it was first announced under. A stable record lives 30 s from
// its last signal, a provisional one 6 s from its first; within 20 s of the last signal a repeat of the
// same state is suppressed unless it brings new battery levels. The caller passes the time in.
class BluetoothConnectionEventGate {
public:
    struct Decision {
        bool shouldEmit = false;
        // The key the announcement is made under.
        std::string semanticIdentity;

        bool operator==(const Decision&) const = default;
    };

    static constexpr Duration provisionalLifetime = Duration::seconds(6);
    static constexpr Duration stableLifetime = Duration::seconds(30);
    static constexpr Duration repeatWindow = Duration::seconds(20);

    Decision evaluate(const BluetoothConnectionIdentity& identity, BluetoothAudioContent::ConnectionState state,
                      const BluetoothBatteryLevels& battery, MonotonicInstant now);

    // The keys of every remembered connection, by the name it is announced under.
    std::map<std::string, std::set<std::string>> recordKeys() const;

private:
    struct Record {
        std::set<std::string> keys;
        std::string semanticIdentity;
        BluetoothAudioContent::ConnectionState state = BluetoothAudioContent::ConnectionState::connected;
        BluetoothBatteryLevels battery;
        MonotonicInstant firstSeen;
        MonotonicInstant timestamp;
        bool isProvisional = false;
    };

    void prune(MonotonicInstant now);

    std::map<std::string, Record> records_;
};

}  // namespace nimbrel
