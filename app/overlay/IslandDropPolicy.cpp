#include "app/overlay/IslandDropPolicy.h"

#include <algorithm>
#include <system_error>

namespace nimbrel::IslandDropPolicy {

namespace {

bool isExistingFileOrFolder(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && (std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status));
}

}  // namespace

bool carriesFiles(const QList<QUrl>& urls) {
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

std::vector<std::filesystem::path> droppedFiles(const QList<QUrl>& urls) {
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;
        }
        const std::filesystem::path path(url.toLocalFile().toStdString());
        if (path.is_absolute() && isExistingFileOrFolder(path)) {
            files.push_back(path);
        }
    }
    return files;
}

}  // namespace nimbrel::IslandDropPolicy
