/*
 * Decides from the content type alone whether a row starts with the icon badge.
 */
#include "app/expanded/ModuleRowLayout.h"

#include <variant>

namespace nimbrel::ModuleRowLayout {

bool showsBadge(const HUDContent& content) {
    return !std::holds_alternative<MediaContent>(content) && !std::holds_alternative<BluetoothAudioContent>(content);
}

}  // namespace nimbrel::ModuleRowLayout
