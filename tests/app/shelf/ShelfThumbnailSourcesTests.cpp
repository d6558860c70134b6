/*
 * Checks where a file's thumbnail comes from: an entry in a cache folder, found by the file's URI
 * and matched by modification time, or the decoded file itself. The tests write their own cache
 * entries and pictures into scratch folders and hand the cache path to the code under test. The
 * tests that make a generator cover its request queue, and hold its thread with promises so that
 * the order of answers and cancellations does not depend on timing.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <string>

#include <QCryptographicHash>
#include <QImage>
#include <QUrl>

#include "platform/shelf/FreedesktopThumbnailGenerator.h"
#include "platform/shelf/ShelfImageDecoder.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::ScratchFolder;

QImage filled(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The bitwise CRC-32 that PNG chunks carry: it starts from all ones, takes each byte lowest bit
// first and is inverted at the end.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from zero gives all ones when it is set and zero otherwise,
            // so the polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

// PNG stores its integers highest byte first: 50,000 is 0xC350 and becomes the bytes 00 00 C3 50.
std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data. An empty chunk
    // such as IEND is therefore still twelve bytes long.
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A well-formed PNG header that declares an RGBA image of the given size, followed by no pixels.
void writeDeclaredPNG(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height) {
    // The length is given because the literal holds zero bytes, which would otherwise end the
    // string. With the two sizes it makes the 13 bytes an IHDR needs: depth 8, colour type 6 for
    // RGBA, then three zero method bytes.
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(file, std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n", 8) << chunk("IHDR", header) << chunk("IEND", "");
}

class ShelfThumbnailSourcesTest : public ::testing::Test {
public:
    // Puts a thumbnail for the file into the cache folder of the given size, as a desktop thumbnailer
    // would, carrying the file's URI and the modification time given.
    void cacheThumbnail(const std::filesystem::path& file, const std::string& size, std::int64_t mtime, QColor color) {
        cacheThumbnail(QUrl::fromLocalFile(QString::fromStdString(file.string())).toEncoded(), size, mtime, color);
    }
    // The same under the URI the thumbnailer wrote for the file.
    void cacheThumbnail(const QByteArray& uri, const std::string& size, std::int64_t mtime, QColor color) {
        // Desktop thumbnailers name an entry by the MD5 of the file's URI in hex, so a URI escaped
        // differently leads to a different entry.
        const auto name = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex().toStdString() + ".png";
        std::filesystem::create_directories(cache.path() / size);
        // The picture is 128 by 64 whichever size folder it goes into, so its origin can be told
        // by its colour and its 2:1 shape.
        QImage thumbnail = filled(QSize(128, 64), color);
        // The text entries are saved inside the PNG, and it is there that a reader finds which
        // file and which modification time the thumbnail was made for.
        thumbnail.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(uri));
        thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
        ASSERT_TRUE(thumbnail.save(QString::fromStdString((cache.path() / size / name).string()), "PNG"));
    }

    static std::int64_t mtimeOf(const std::filesystem::path& file) {
        struct stat status {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0);
        return status.st_mtime;
    }

    std::optional<QImage> thumbnail(const std::filesystem::path& file, QSize bounds = QSize(96, 96)) {
        return FreedesktopThumbnailGenerator::thumbnail(cache.path(), file, bounds);
    }

    ScratchFolder cache;
    ScratchFolder files;
};

TEST_F(ShelfThumbnailSourcesTest, AValidCacheEntryIsUsedAndAStaleOneIgnored) {
    const auto document = files / "report.odt";
    std::ofstream(document) << "not a picture";
    // This entry is ten seconds off the file's own time. The file is no picture either, so with
    // the entry refused nothing remains to show.
    cacheThumbnail(document, "large", mtimeOf(document) - 10, Qt::blue);
    EXPECT_FALSE(thumbnail(document));

    // The stale entry in the other folder stays in place, so it must not stop the search before
    // this valid one.
    cacheThumbnail(document, "normal", mtimeOf(document), Qt::red);
    const auto cached = thumbnail(document);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->pixelColor(0, 0), QColor(Qt::red));
    // 128 by 64 fits into 96 by 96 at a factor of 0.75, which gives 96 by 48.
    EXPECT_EQ(cached->size(), QSize(96, 48));
}

TEST_F(ShelfThumbnailSourcesTest, AnImageIsDecodedScaledWithinItsBoundsWhateverItsName) {
    // The name says nothing of a picture, so the format has to be found from the content. 400 by
    // 200 shrinks by 0.24 to 96 by 48.
    const auto picture = files / "holiday.bin";
    ASSERT_TRUE(filled(QSize(400, 200), Qt::green).save(QString::fromStdString(picture.string()), "PNG"));
    const auto decoded = thumbnail(picture);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), QSize(96, 48));
    EXPECT_EQ(decoded->pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(ShelfThumbnailSourcesTest, HugeDeclaredImagesPipesAndFoldersAreNeverDecoded) {
    const auto huge = files / "huge.png";
    // The file is only 45 bytes long but declares 2.5 billion pixels, about 10 GB at four bytes
    // each, so it has to be refused on its declared size.
    writeDeclaredPNG(huge, 50'000, 50'000);
    const auto pipe = files / "pipe.png";
    // An ordinary open of a pipe for reading waits for a writer, and none comes here: a decoder
    // that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(files / "folder.png");
    for (const auto& file : {huge, pipe, files / "folder.png", files / "absent.png"}) {
        EXPECT_FALSE(ShelfImageDecoder::decode(file, QSize(96, 96))) << file;
    }
}

TEST_F(ShelfThumbnailSourcesTest, RequestsAreAnsweredInTurnOnTheGeneratorsThreadAndCancelledOnesNever) {
    const auto picture = files / "picture.png";
    ASSERT_TRUE(filled(QSize(50, 50), Qt::green).save(QString::fromStdString(picture.string()), "PNG"));
    FreedesktopThumbnailGenerator generator(cache.path());
    // The first answer holds the generator's thread until the second request is cancelled.
    std::promise<void> release;
    // A shared future can be copied, which the callback needs because std::function requires a
    // copyable target.
    auto released = release.get_future().share();
    generator.request(picture, QSize(32, 32), [released](std::optional<QImage>) { released.wait(); });
    bool cancelledAnswered = false;
    // The thread is still held by the first answer, so this request is cancelled while it waits
    // its turn.
    generator.cancel(
        generator.request(picture, QSize(32, 32), [&](std::optional<QImage>) { cancelledAnswered = true; }));
    std::promise<std::optional<QImage>> answered;
    // Requests are answered in turn, so once this one is answered the turn of the cancelled one
    // has passed and its flag can be checked.
    generator.request(picture, QSize(32, 32),
                      [&](std::optional<QImage> image) { answered.set_value(std::move(image)); });
    release.set_value();
    auto answer = answered.get_future();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto image = answer.get();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(32, 32));
    EXPECT_FALSE(cancelledAnswered);
}

TEST_F(ShelfThumbnailSourcesTest, TheCacheEntryOfANameThatIsNotUTF8IsFoundUnderTheNamesBytes) {
    // Latin-1 bytes, in a folder the test removes itself: Qt's temporary folder reads names as text.
    const auto folder = files / "bytes";
    std::filesystem::create_directory(folder);
    // The byte E9 alone is not valid UTF-8, so turning this name into text and back would lose it.
    // The URI has to be built from the raw bytes, with E9 and the space escaped and the
    // parentheses left as they are.
    const auto document = folder / "caf\xe9 (1).odt";
    std::ofstream(document) << "not a picture";
    // Escaped as the desktop's thumbnailers escape it.
    cacheThumbnail("file://" + QByteArray::fromStdString(folder.native()) + "/caf%E9%20(1).odt", "normal",
                   mtimeOf(document), Qt::red);
    const auto cached = thumbnail(document);
    // Removed before the assertion, which would leave the test early and the folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ShelfThumbnailSourcesTest, ARequestLeavesNoTraceOnceItsJobEndedWhenEverItWasCancelled) {
    const auto picture = files / "picture.png";
    ASSERT_TRUE(filled(QSize(50, 50), Qt::green).save(QString::fromStdString(picture.string()), "PNG"));
    FreedesktopThumbnailGenerator generator(cache.path());
    std::promise<void> begun;
    std::promise<void> release;
    auto released = release.get_future().share();
    const auto first = generator.request(picture, QSize(16, 16), [&begun, released](std::optional<QImage>) {
        begun.set_value();
        // The wait is bounded, so the generator's thread comes free even if the test stops before
        // the release.
        released.wait_for(std::chrono::seconds(60));
    });
    // Waiting for the callback to begin makes sure that the first cancellation meets a job already
    // running, not one in the queue.
    ASSERT_EQ(begun.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // Cancelled once its job has begun (a shelf item that leaves before its picture lands), and while
    // waiting its turn.
    generator.cancel(first);
    generator.cancel(generator.request(picture, QSize(16, 16), [](std::optional<QImage>) {}));
    std::promise<void> last;
    generator.request(picture, QSize(16, 16), [&](std::optional<QImage>) { last.set_value(); });
    release.set_value();
    ASSERT_EQ(last.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // The last callback may still be returning when the count is read, so a request has to be off
    // the count before its answer is delivered.
    EXPECT_EQ(generator.waitingRequestCount(), 0U);
}

}  // namespace
}  // namespace nimbrel
