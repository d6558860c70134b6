/*
 * Keeps two readiness flags and raises a revision when either changes; repeating the same values
 * leaves the revision alone.
 */
#include "app/bluetooth/BluetoothSourceReadinessState.h"

namespace nimbrel {

void BluetoothSourceReadinessState::update(bool isRunning, bool connectNotificationsUnavailable) {
    if (isRunning == isRunning_ && connectNotificationsUnavailable == connectNotificationsUnavailable_) {
        return;
    }
    // The flags are set before the revision, so whoever reacts to it finds the new values.
    isRunning_ = isRunning;
    connectNotificationsUnavailable_ = connectNotificationsUnavailable;
    revision_.set(revision_.value() + 1);
}

}  // namespace nimbrel
