#pragma once

#include "core/events/Date.h"
#include "core/settings/SettingsEnumerations.h"

class QWidget;

namespace nimbrel {

// The small drawings of the idle activity picker's tiles: what the compact island's wing shows for each
// choice, imitated on black, with the date mark of `today`.
namespace IdleActivityPreviews {

QWidget* make(IdleContent choice, Date today);

}  // namespace IdleActivityPreviews
}  // namespace nimbrel
