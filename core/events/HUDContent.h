#pragma once

#include <variant>

#include "core/events/BluetoothAudioContent.h"
#include "core/events/CalendarContent.h"
#include "core/events/ConnectivityContent.h"
#include "core/events/FocusContent.h"
#include "core/events/MediaContent.h"
#include "core/events/MessageContent.h"
#include "core/events/PowerContent.h"
#include "core/events/TaskContent.h"
#include "core/events/TimerContent.h"
#include "core/events/VolumeContent.h"

namespace nimbrel {

// The typed payload of an event: exactly one of ten cases. Builders pair each case with a kind
// (bluetoothAudio with audioActivity, message with appMessage, the others with the kind of the same
// name); the type does not enforce it. Two contents are equal when they hold the same case and equal
// payloads.
using HUDContent = std::variant<VolumeContent, PowerContent, ConnectivityContent, TimerContent, MediaContent,
                                CalendarContent, BluetoothAudioContent, TaskContent, FocusContent, MessageContent>;

}  // namespace nimbrel
