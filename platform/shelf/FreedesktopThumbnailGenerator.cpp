/*
 * Queues each request on the worker thread and answers it there with a cached picture or, failing
 * that, with the file decoded directly. The set of waiting numbers ties the two threads together
 * under its mutex: request adds a number, cancel removes it, and a job goes on only if it can
 * still remove the number itself. Jobs hold copies of what they need, so they do not touch the
 * generator.
 */
#include "platform/shelf/FreedesktopThumbnailGenerator.h"

#include <array>
#include <chrono>
#include <string_view>
#include <system_error>

#include <QCryptographicHash>
#include <QFile>
#include <QMimeDatabase>
#include <QUrl>

#include "platform/files/UserFolders.h"
#include "platform/shelf/LocalFileURL.h"
#include "platform/shelf/ShelfImageDecoder.h"

namespace nimbrel {
namespace {

// The cache's folders by the side of their thumbnails, smallest first.
struct CacheSize {
    std::string_view folder;
    int side;
};
constexpr std::array<CacheSize, 4> cacheSizes = {
    {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}}};

// Whole seconds since the Unix epoch, as the cache's time text holds them; a fraction would not
// match. None when the file cannot be asked, and then the cache is not searched.
std::optional<std::int64_t> modificationTime(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) {
        return std::nullopt;
    }
    const auto systemTime = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(systemTime.time_since_epoch()).count();
}

std::optional<QImage> cachedThumbnail(const std::filesystem::path& cacheFolder, const std::filesystem::path& file,
                                      QSize pixelSize) {
    const auto mtime = modificationTime(file);
    if (!mtime) {
        return std::nullopt;
    }
    // The same encoded URI gives both the thumbnail's name and the text it is checked against.
    const QByteArray uri = LocalFileURL::from(file).toEncoded();
    const std::string name = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex().toStdString() + ".png";
    const ShelfImageDecoder::CacheKey key{QString::fromLatin1(uri), *mtime};
    // For 200 by 150 pixels this is 200, so the order below is 256, 512, 1024, then 128; for 2000
    // by 2000 no side is large enough and it is 1024, 512, 256, 128.
    const int wanted = std::max(pixelSize.width(), pixelSize.height());
    // The smallest cached size that is large enough, then the larger, then the smaller ones.
    std::vector<CacheSize> order;
    for (const auto& size : cacheSizes) {
        if (size.side >= wanted) {
            order.push_back(size);
        }
    }
    for (auto size = cacheSizes.rbegin(); size != cacheSizes.rend(); ++size) {
        if (size->side < wanted) {
            order.push_back(*size);
        }
    }
    for (const auto& size : order) {
        // A missing, unreadable or outdated entry gives none here, and the search goes on to the
        // next size.
        auto image = ShelfImageDecoder::decode(cacheFolder / size.folder / name, pixelSize, key);
        if (image) {
            return image;
        }
    }
    return std::nullopt;
}

}  // namespace

FreedesktopThumbnailGenerator::FreedesktopThumbnailGenerator(std::filesystem::path cacheFolder)
    : cacheFolder_(std::move(cacheFolder)) {}

std::filesystem::path FreedesktopThumbnailGenerator::defaultCacheFolder() {
    return UserFolders::cacheHome() / "thumbnails";
}

std::optional<QImage> FreedesktopThumbnailGenerator::thumbnail(const std::filesystem::path& cacheFolder,
                                                               const std::filesystem::path& file, QSize pixelSize) {
    if (auto cached = cachedThumbnail(cacheFolder, file, pixelSize)) {
        return cached;
    }
    return ShelfImageDecoder::decode(file, pixelSize);
}

std::uint64_t FreedesktopThumbnailGenerator::request(const std::filesystem::path& file, QSize pixelSize,
                                                     Delivery delivery) {
    const std::uint64_t request = ++nextRequest_;
    {
        // Added before the post: the worker may begin at once, and a job that does not find its
        // number drops the request.
        std::lock_guard lock(waiting_->mutex);
        waiting_->requests.insert(request);
    }
    worker_.post(
        [waiting = waiting_, cacheFolder = cacheFolder_, file, pixelSize, request, delivery = std::move(delivery)] {
            {
                // A request that is no longer waiting was cancelled.
                std::lock_guard lock(waiting->mutex);
                if (waiting->requests.erase(request) == 0) {
                    return;
                }
            }
            // Runs outside the lock, so a slow decode does not hold up request or cancel on the
            // main thread.
            delivery(thumbnail(cacheFolder, file, pixelSize));
        });
    return request;
}

// The job stays queued and returns when it finds its number gone. A number already begun, or
// unknown, changes nothing.
void FreedesktopThumbnailGenerator::cancel(std::uint64_t request) {
    std::lock_guard lock(waiting_->mutex);
    waiting_->requests.erase(request);
}

std::size_t FreedesktopThumbnailGenerator::waitingRequestCount() const {
    std::lock_guard lock(waiting_->mutex);
    return waiting_->requests.size();
}

QIcon FreedesktopThumbnailGenerator::icon(const std::filesystem::path& file) {
    const QMimeDatabase database;
    const QMimeType type =
        database.mimeTypeForFile(QFile::decodeName(file.filename().c_str()), QMimeDatabase::MatchExtension);
    // Falls back from the exact type's icon to its generic one, then to the plain text icon.
    return QIcon::fromTheme(
        type.iconName(), QIcon::fromTheme(type.genericIconName(), QIcon::fromTheme(QStringLiteral("text-x-generic"))));
}

}  // namespace nimbrel
