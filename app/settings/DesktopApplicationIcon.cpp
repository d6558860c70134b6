/*
 * Loads an icon by theme name or absolute path, checking a file's type and size before handing it
 * to QIcon.
 */
#include "app/settings/DesktopApplicationIcon.h"

#include <filesystem>
#include <system_error>

namespace nimbrel {

QIcon desktopApplicationIcon(const std::string& icon) {
    if (icon.empty()) return {};
    const std::filesystem::path path(icon);
    if (!path.is_absolute()) {
        // A relative path such as "icons/app.png" is neither a theme name nor absolute, so it
        // gives a null icon.
        return icon.find('/') == std::string::npos ? QIcon::fromTheme(QString::fromStdString(icon)) : QIcon();
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > maximumApplicationIconFileSize) return {};
    return QIcon(QString::fromStdString(icon));
}

}  // namespace nimbrel
