#pragma once

#include <optional>

#include <QDateTime>

#include "core/events/Date.h"

namespace nimbrel {

// A calendar date as the local date and time it names; absent for one too far out (about 300,000
// years) or not a number, which no clock or calendar can show.
std::optional<QDateTime> localDateTime(Date date);

}  // namespace nimbrel
