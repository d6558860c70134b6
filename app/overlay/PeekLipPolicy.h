#pragma once

#include <optional>

#include <QString>

#include "app/overlay/HUDPreferencesSnapshot.h"
#include "core/events/HUDContent.h"

namespace nimbrel {

// The one line of text a peek shows under the camera housing, or none when the lip has nothing to say.
// The island surface asks without live media texts (to decide whether to reserve the lip); the peek card
// asks with the playing track's title and artist, which then win over the event's own.
namespace PeekLipPolicy {

// Joins the head of a lip with its detail.
inline constexpr char16_t separator[] = u" \u00B7 ";

std::optional<QString> lipText(const HUDContent& content, const HUDPreferencesSnapshot& preferences,
                               const std::optional<QString>& liveMediaTitle = std::nullopt,
                               const std::optional<QString>& liveMediaArtist = std::nullopt);

}  // namespace PeekLipPolicy
}  // namespace nimbrel
