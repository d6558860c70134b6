#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <QImage>
#include <QSize>

namespace nimbrel {

// Reads pictures of shelf files within fixed bounds: only regular files, opened without blocking on
// anything else; a declared size above `maximumPixels` is refused before any pixel is read; the decoder
// never allocates more than `allocationLimitMB`; the picture is scaled down while it is read. Any thread.
namespace ShelfImageDecoder {

inline constexpr std::int64_t maximumPixels = 100'000'000;
inline constexpr int allocationLimitMB = 256;

// The text chunks a freedesktop cache thumbnail must carry for the file it stands for.
struct CacheKey {
    QString uri;
    std::int64_t modificationTime = 0;
};

// The file's picture, at most `bounds` in size (aspect ratio kept), when its content is an image the
// decoder knows; none otherwise. With a key, only an image whose "Thumb::URI" and "Thumb::MTime" texts
// match it.
std::optional<QImage> decode(const std::filesystem::path& file, QSize bounds,
                             const std::optional<CacheKey>& key = std::nullopt);

}  // namespace ShelfImageDecoder

}  // namespace nimbrel
