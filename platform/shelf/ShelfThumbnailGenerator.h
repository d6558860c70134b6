#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include <QIcon>
#include <QImage>
#include <QSize>

namespace nimbrel {

// Makes the pictures of shelf files: a thumbnail for a file, at most the given pixel size, or the icon of
// its kind. Requests and cancellations come from the main thread.
class ShelfThumbnailGenerator {
public:
    // Called once per request that was not cancelled, on any thread, with the picture or none.
    using Delivery = std::function<void(std::optional<QImage>)>;

    virtual ~ShelfThumbnailGenerator() = default;

    // Starts a thumbnail of the file; returns the request's number.
    virtual std::uint64_t request(const std::filesystem::path& file, QSize pixelSize, Delivery delivery) = 0;
    // A request not yet started is dropped; one under way may still deliver.
    virtual void cancel(std::uint64_t request) = 0;
    // The icon of the file's kind from the icon theme.
    virtual QIcon icon(const std::filesystem::path& file) = 0;

protected:
    ShelfThumbnailGenerator() = default;
    ShelfThumbnailGenerator(const ShelfThumbnailGenerator&) = default;
    ShelfThumbnailGenerator& operator=(const ShelfThumbnailGenerator&) = default;
};

}  // namespace nimbrel
