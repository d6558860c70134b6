/*
 * Opens the file, checks that it is regular, asks for the picture's size, and only then decodes
 * it, scaled to the bounds. RegularFile owns the descriptor and its QFile only borrows it. The
 * reader reads from that QFile, so the object must outlive the reader, which its earlier
 * declaration ensures.
 */
#include "platform/shelf/ShelfImageDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include <QFile>
#include <QImageReader>

namespace nimbrel::ShelfImageDecoder {
namespace {

// An open regular file, closed with the object.
class RegularFile {
public:
    // Without O_NONBLOCK, opening a pipe that has no writer would hang. The kind is asked of the
    // open descriptor, not of the path, so the file checked is the file read.
    explicit RegularFile(const std::filesystem::path& path)
        : descriptor_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
        struct stat status {};
        if (descriptor_ >= 0 && (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode))) {
            ::close(std::exchange(descriptor_, -1));
        }
        if (descriptor_ >= 0) {
            file_.open(descriptor_, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        }
    }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile() {
        file_.close();
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    QFile* device() { return file_.isOpen() ? &file_ : nullptr; }

private:
    int descriptor_;
    QFile file_;
};

// The reader splits its text keys at their first colon, so the image's own texts are compared.
bool matches(const QImage& image, const CacheKey& key) {
    return image.text(QStringLiteral("Thumb::URI")) == key.uri &&
           image.text(QStringLiteral("Thumb::MTime")) == QString::number(key.modificationTime);
}

}  // namespace

std::optional<QImage> decode(const std::filesystem::path& file, QSize bounds, const std::optional<CacheKey>& key) {
    if (bounds.isEmpty()) {
        return std::nullopt;
    }
    RegularFile opened(file);
    if (opened.device() == nullptr) {
        return std::nullopt;
    }
    QImageReader reader(opened.device());
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(allocationLimitMB);
    const QSize declared = reader.size();
    // Multiplied in 64 bits, as 50,000 by 50,000 would overflow an int. A picture whose size
    // cannot be told beforehand is refused too.
    if (!reader.canRead() || !declared.isValid() ||
        static_cast<std::int64_t>(declared.width()) * declared.height() > maximumPixels) {
        return std::nullopt;
    }
    if (declared.width() > bounds.width() || declared.height() > bounds.height()) {
        // Only shrinks. A 4000 by 10 picture in bounds of 128 by 128 would get height 0, so
        // expandedTo makes it 128 by 1.
        reader.setScaledSize(declared.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull() || (key && !matches(image, *key))) {
        return std::nullopt;
    }
    return image;
}

}  // namespace nimbrel::ShelfImageDecoder
