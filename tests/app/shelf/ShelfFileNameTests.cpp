#include <gtest/gtest.h>

#include <memory>

#include <QMimeData>

#include "app/shelf/ShelfDragSource.h"
#include "platform/shelf/LocalFileURL.h"
#include "tests/app/shelf/ShelfHubFixture.h"

namespace nimbrel {
namespace {

using testing_support::ShelfHubTest;

// A file whose name is Latin-1, not UTF-8, in a folder of its own that the test removes: Qt's temporary
// folder cannot, since it reads names as text.
class ShelfFileNameTest : public ShelfHubTest {
protected:
    ShelfFileNameTest() {
        std::filesystem::create_directory(bytesFolder);
        testing_support::writeFile(latin1, "menu");
    }
    ~ShelfFileNameTest() override { std::filesystem::remove_all(bytesFolder); }

    const std::filesystem::path bytesFolder = folder / "bytes";
    const std::filesystem::path latin1 = bytesFolder / "caf\xe9 (1).txt";
};

TEST_F(ShelfFileNameTest, ANameThatIsNotUTF8GoesOnTheShelfAndOutAgainByteForByte) {
    // Dropped as a file manager offers it: the name's bytes percent-encoded in the URL.
    const QUrl dropped =
        QUrl::fromEncoded("file://" + QByteArray::fromStdString(bytesFolder.native()) + "/caf%E9%20(1).txt");
    const auto droppedPath = LocalFileURL::path(dropped);
    ASSERT_TRUE(droppedPath);
    hub.add({*droppedPath});
    settle();
    ASSERT_EQ(hub.items().value().size(), 1U);
    const FileShelfItem item = hub.items().value().front();
    const std::filesystem::path onDisk = std::filesystem::canonical(latin1);
    EXPECT_EQ(item.url.native(), onDisk.native());
    EXPECT_EQ(item.byteSize, 4);

    hub.thumbnails().thumbnail(item, QSizeF(48, 48));
    ASSERT_EQ(thumbnails.requests.size(), 1U);
    EXPECT_EQ(thumbnails.requests.begin()->second.file.native(), onDisk.native());

    const std::unique_ptr<QMimeData> drag(ShelfDragSource::mimeData({item}));
    EXPECT_EQ(drag->data(QStringLiteral("text/uri-list")).trimmed(), LocalFileURL::from(onDisk).toEncoded());
    ASSERT_EQ(drag->urls().size(), 1);
    EXPECT_EQ(LocalFileURL::path(drag->urls().front()), onDisk);

    hub.open({item});
    hub.copyToClipboard({item});
    settle();
    EXPECT_EQ(workspace.opened, std::vector<std::filesystem::path>{onDisk});
    EXPECT_EQ(clipboardWrites, std::vector<FileShelfHub::Paths>{{onDisk}});
    EXPECT_EQ(hub.items().value().size(), 1U) << "the file was found where it is";
}

TEST(LocalFileURLTests, OnlyLocalFileURLsGiveAPath) {
    for (const char* url : {"https://example.org/a.txt", "file://server.example/share/a.txt", "file:relative.txt",
                            "file:///tmp/a%00b.txt"}) {
        EXPECT_FALSE(LocalFileURL::path(QUrl::fromEncoded(url))) << url;
    }
    EXPECT_EQ(LocalFileURL::path(QUrl::fromEncoded("file://localhost/tmp/a%20b.txt")), "/tmp/a b.txt");
    // Escaped as the desktop escapes: reserved characters in names that paths allow stay as they are.
    EXPECT_EQ(LocalFileURL::from("/tmp/a b(1)&[x]\xe9.txt").toEncoded(), "file:///tmp/a%20b(1)&%5Bx%5D%E9.txt");
}

}  // namespace
}  // namespace nimbrel
