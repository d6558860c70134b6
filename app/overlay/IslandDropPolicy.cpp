#include "app/overlay/IslandDropPolicy.h"

#include <algorithm>

#include "platform/shelf/LocalFileURL.h"

namespace nimbrel::IslandDropPolicy {

bool carriesFiles(const QList<QUrl>& urls) {
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

std::vector<std::filesystem::path> droppedFiles(const QList<QUrl>& urls) {
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : urls) {
        if (auto path = LocalFileURL::path(url)) {
            files.push_back(std::move(*path));
        }
    }
    return files;
}

}  // namespace nimbrel::IslandDropPolicy
