/*
 * Serves posters from a shared table, reading and decoding a file only on a miss; a failure
 * returns nothing and leaves the table untouched.
 */
#include "app/bluetooth/HeadphonePosterCache.h"

#include <QFile>
#include <QImageReader>

namespace nimbrel {

HeadphonePosterCache& HeadphonePosterCache::shared() {
    static HeadphonePosterCache cache;
    return cache;
}

std::optional<QImage> HeadphonePosterCache::image(const QString& path) {
    if (const auto found = images_.constFind(path); found != images_.cend()) return *found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestFileBytes) return std::nullopt;
    QImageReader reader(&file);
    QImage decoded = reader.read();
    if (decoded.isNull()) return std::nullopt;
    // The lookup above missed, so the insert adds an entry; evicting first keeps the count within
    // capacity.
    if (images_.size() >= capacity) images_.erase(images_.begin());
    images_.insert(path, decoded);
    return decoded;
}

}  // namespace nimbrel
