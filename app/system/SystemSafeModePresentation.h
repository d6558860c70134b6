#pragma once

#include <optional>
#include <string_view>

namespace nimbrel {

// The rows of the System page that show what a content source or a system control reads.
enum class SystemPageRow { headset, outputPicker, volume, wifi, network, power, focus, timer };

// What the System page says in safe mode, where no content source and no system control runs for the
// whole run. Its texts are English, looked up in the localization tables by the view.
namespace SystemSafeModePresentation {

// The notice at the top of the page: that the run is in safe mode, what that pauses and how to leave it.
inline constexpr std::string_view noticeTitle = "Safe mode";
inline constexpr std::string_view noticeText =
    "Sources and system controls are paused for this run. To use them, quit Nimbrel and start it again "
    "without “--safe-mode” and without holding Alt.";

// What a row shows in place of a reading in safe mode: it is paused, with nothing to wait for or act on.
// A row with a title of its own says "Paused"; one without (the output picker, the volume and network
// lines) names what is. Outside safe mode none: the row says what its source or control does.
std::optional<std::string_view> pausedLabel(SystemPageRow row, bool safeMode);

}  // namespace SystemSafeModePresentation
}  // namespace nimbrel
