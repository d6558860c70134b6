#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <QString>

#include "app/design/LocalizationBundle.h"

namespace nimbrel::NimbrelLocalization {

// The bundle every text of the program is looked up in, chosen once on first use from the user's
// preferred languages; a change of languages takes effect at the next launch.
const LocalizationBundle& bundle();
// Where the string tables are: "localization" in the installed program's resource folder (found relative to
// the launcher's folder, as configured), else the source tree's tables (a run from the build tree).
std::filesystem::path resourceRoot();
// The localized text of an English text; the text itself when no table has it. Formats are looked up
// first and filled afterwards.
QString text(std::string_view key);

}  // namespace nimbrel::NimbrelLocalization
