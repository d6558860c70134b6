#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

// What of the clipboard the history may record, and how its text is cleaned. Pure functions.
namespace ClipboardCapturePolicy {

// The longest text recorded, in user-perceived characters.
inline constexpr int maximumTextLength = 20000;

// False for content that carries the program's own marker, the desktop's copied files
// ("x-special/gnome-copied-files"), or a type whose name contains "concealed", "password",
// "secure-content" or "transient" in any letter case (the password managers' "x-kde-passwordManagerHint"
// among them). An empty set is permitted.
bool permits(const std::set<std::string>& typeNames, std::string_view ownMarker);

// True when the content's URLs (its "text/uri-list") name a local file: files copied in a file manager
// are not recorded, though web links are.
bool holdsFiles(const std::vector<std::string>& urls);

// The text without NUL characters, with line feeds for every carriage return (a CR LF pair becomes one),
// trimmed of white space and line breaks at both ends. None when there was no text, or when the result
// is empty or longer than maximumTextLength characters.
std::optional<std::string> normalized(const std::optional<std::string>& text);

}  // namespace ClipboardCapturePolicy

}  // namespace nimbrel
