#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "platform/executors/SerialThreadExecutor.h"
#include "platform/shelf/ShelfThumbnailGenerator.h"

namespace nimbrel {

// Thumbnails from the freedesktop thumbnail cache when it holds a valid one for the file (its URI and
// modification time), else from decoding the file when its content is an image, on a thread of its own;
// icons from the icon theme by the file's MIME type (found by its name, without reading it). Requests
// and icons on the main thread.
class FreedesktopThumbnailGenerator final : public ShelfThumbnailGenerator {
public:
    // `cacheFolder`: the thumbnail cache ("$XDG_CACHE_HOME/thumbnails", else "~/.cache/thumbnails").
    explicit FreedesktopThumbnailGenerator(std::filesystem::path cacheFolder = defaultCacheFolder());

    std::uint64_t request(const std::filesystem::path& file, QSize pixelSize, Delivery delivery) override;
    void cancel(std::uint64_t request) override;
    QIcon icon(const std::filesystem::path& file) override;
    // The requests that have not begun: a job leaves them when it begins, a cancellation when it comes
    // first.
    std::size_t waitingRequestCount() const;

    // The picture the generator makes for the file, at most `pixelSize`; the work of one request.
    static std::optional<QImage> thumbnail(const std::filesystem::path& cacheFolder, const std::filesystem::path& file,
                                           QSize pixelSize);
    static std::filesystem::path defaultCacheFolder();

private:
    // Shared with the work on the thread, which may outlive the generator's requests.
    struct Waiting {
        std::mutex mutex;
        std::set<std::uint64_t> requests;
    };

    std::filesystem::path cacheFolder_;
    std::uint64_t nextRequest_ = 0;
    std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
    // Last: destroyed first, it finishes the work already posted while the rest still exists.
    SerialThreadExecutor worker_;
};

}  // namespace nimbrel
