// Which artwork a headset gets from its name and symbol, where its poster is found, and the posters kept.
#include "app/bluetooth/HeadphoneArtworkResolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QImage>

#include "app/bluetooth/HeadphonePosterCache.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

// An empty `resource` stands for "no artwork", which the test tells apart from a wrong name.
// `symbolName` may be blank, so that the device name alone has to decide.
struct ResourceCase {
    const char* deviceName;
    const char* symbolName;
    std::optional<const char*> resource;
};

// The device name is matched first by meaning and not by spelling: case ("AIRPODS PRO 3"), accents
// ("ÁirPods") and full-width letters make no difference, and the product may sit inside a longer
// word ("MyAirPods4ever"). "Air Pods" with a space is no match. A symbol can still settle it when
// the name says nothing, as "Kitchen speaker" with "airpods.gen3" gives "airpods-3". An unknown
// generation falls back to the plain product ("AirPods Pro 4" to "airpods-pro"), and a Max without
// a known colour to silver.
TEST(HeadphoneArtworkResolverTest, NamesTheResourceOfEveryKnownProductAndNoneOfOthers) {
    const ResourceCase cases[] = {
        {"AirPods Max", "airpodsmax", "airpods-max-silver"},
        {"AirPods Max Sky Blue", "airpodsmax", "airpods-max-sky-blue"},
        {"AirPods Max Pink", "airpodsmax", "airpods-max-red"},
        {"AirPods Max \u0424\u0438\u043E\u043B\u0435\u0442\u043E\u0432\u044B\u0435", "airpodsmax",
         "airpods-max-purple"},
        // The Cyrillic й and ё stay letters of their own, so the colour words spelt with them match.
        {"AirPods Max \u0441\u0438\u043D\u0438\u0439", "", "airpods-max-blue"},
        {"AirPods Max \u0437\u0435\u043B\u0451\u043D\u044B\u0435", "", "airpods-max-green"},
        {"AirPods Max \u0421\u0435\u0440\u044B\u0439 \u041A\u043E\u0441\u043C\u043E\u0441", "",
         "airpods-max-space-gray"},
        {"AirPods Max Midnight", "", "airpods-max-midnight"},
        {"AirPods Pro", "airpodspro", "airpods-pro"},
        {"AirPods Pro (2nd generation)", "airpodspro", "airpods-pro-2"},
        {"AIRPODS PRO 3", "airpodspro", "airpods-pro-3"},
        {"AirPods Pro 4", "airpodspro", "airpods-pro"},
        {"AirPods (4th generation)", "airpods.gen4", "airpods-4"},
        {"AirPods (3rd generation)", "airpods.gen3", "airpods-3"},
        {"AirPods", "airpods", "airpods-3"},
        {"Kitchen speaker", "airpods.gen3", "airpods-3"},
        {"\u00C1irPods Pro", "", "airpods-pro"},
        {"\uFF21\uFF49\uFF52\uFF30\uFF4F\uFF44\uFF53 Max", "", "airpods-max-silver"},
        {"MyAirPods4ever", "", "airpods-4"},
        {"Beats Studio Pro", "beats.headphones", std::nullopt},
        {"", "headphones", std::nullopt},
        {"Air Pods", "headphones", std::nullopt},
    };
    for (const ResourceCase& c : cases) {
        // Every row fails at the same source line, so the trace carries both inputs to tell which
        // row it was.
        SCOPED_TRACE(std::string(c.deviceName) + " / " + c.symbolName);
        const std::optional<QString> resource =
            HeadphoneArtworkResolver::resourceName(QString::fromUtf8(c.deviceName), QString::fromUtf8(c.symbolName));
        // Presence is compared first and ends the test on a mismatch: below, `*c.resource` is read
        // on the strength of `resource` alone, which is valid only when both are set or both
        // empty.
        ASSERT_EQ(resource.has_value(), c.resource.has_value());
        if (resource) {
            // One side is a std::string, so the texts are compared and not two pointers.
            EXPECT_EQ(resource->toStdString(), *c.resource);
        }
    }
}

// The scratch folder plays the part of the program's bundle. GoogleTest builds a new fixture for
// each test, so posters written by one are not found by another.
class HeadphonePosterTest : public ::testing::Test {
protected:
    // Writes a poster below the bundle, creating its folders, and returns the full path. With
    // `decodes` false the file exists under the same kind of name but holds plain text, so finding
    // it works and decoding it does not.
    std::filesystem::path writePoster(const std::string& relative, bool decodes = true) {
        const std::filesystem::path file = bundle / relative;
        std::filesystem::create_directories(file.parent_path());
        if (decodes) {
            // A QImage made from a size starts with uninitialised pixels, hence the fill before it
            // is saved.
            QImage image(4, 4, QImage::Format_ARGB32);
            image.fill(Qt::red);
            // EXPECT and not ASSERT: GoogleTest's fatal assertions return without a value, which a
            // function returning a path cannot do.
            EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
        } else {
            // The stream is a temporary and closes at the end of this statement, so the text is on
            // disk before the path is returned.
            std::ofstream(file) << "not a picture";
        }
        return file;
    }
    QDir bundleDir() const { return QDir(QString::fromStdString(bundle.path().string())); }

    testing_support::ScratchFolder bundle;
};

// "airpods-pro" lies in both places and the one in "Headphones" wins; "airpods-4" lies at the top
// level alone and is found there.
TEST_F(HeadphonePosterTest, FindsThePosterInItsFolderThenAtTheTopLevelAndOnlyAsAFile) {
    // This call also creates the "Headphones" folder, which the video below is written into;
    // std::ofstream creates no folders itself.
    writePoster("Headphones/airpods-pro-poster.png");
    writePoster("airpods-pro-poster.png");
    writePoster("airpods-4-poster.png");
    // A folder bearing the poster's exact name, and a video beside where the poster would be:
    // neither may pass for the poster of "airpods-3".
    std::filesystem::create_directories(bundle / "airpods-3-poster.png");
    std::ofstream(bundle / "Headphones" / "airpods-3.mp4") << "video";

    const auto path = [&](const char* resource) { return HeadphoneArtworkResolver::posterPath(resource, bundleDir()); };
    EXPECT_EQ(path("airpods-pro"), bundleDir().filePath("Headphones/airpods-pro-poster.png"));
    EXPECT_EQ(path("airpods-4"), bundleDir().filePath("airpods-4-poster.png"));
    EXPECT_EQ(path("airpods-3"), std::nullopt);
    EXPECT_EQ(path("airpods-max-blue"), std::nullopt);
}

// Two rules of the cache: a failed decode takes up no place, and the number kept stops growing at
// fifteen. Which poster makes way for a new one is left open here.
TEST_F(HeadphonePosterTest, KeepsAtMostFifteenDecodedPostersAndNoneThatFailed) {
    HeadphonePosterCache cache;
    const QString broken = QString::fromStdString(writePoster("broken.png", false).string());
    EXPECT_EQ(cache.image(broken), std::nullopt);
    EXPECT_EQ(cache.size(), 0);

    const QString first = QString::fromStdString(writePoster("0.png").string());
    ASSERT_TRUE(cache.image(first).has_value());
    // A kept poster is not read again: it survives the file.
    std::filesystem::remove(first.toStdString());
    EXPECT_TRUE(cache.image(first).has_value());

    // Poster 0 is already kept, so after poster n there are n + 1: poster 14 makes fifteen, and
    // poster 15, the sixteenth, must leave the size at 15. Each has a file name of its own, so
    // none is answered from an earlier entry.
    for (int index = 1; index <= 15; ++index) {
        ASSERT_TRUE(cache.image(QString::fromStdString(writePoster(std::to_string(index) + ".png").string())));
        EXPECT_EQ(cache.size(), std::min(index + 1, 15));
    }
}

// Looks in the real application bundle, not in a scratch folder, so the posters have to be built
// into the program that runs this test.
TEST(HeadphonePosterBundleTest, TheProgramCarriesAPosterForEveryResourceItNames) {
    // Written out by hand and not asked of the resolver: a new resource name is covered once it is
    // added here too.
    const char* resources[] = {"airpods-max-space-gray",
                               "airpods-max-sky-blue",
                               "airpods-max-midnight",
                               "airpods-max-starlight",
                               "airpods-max-orange",
                               "airpods-max-purple",
                               "airpods-max-red",
                               "airpods-max-silver",
                               "airpods-max-green",
                               "airpods-max-blue",
                               "airpods-pro-3",
                               "airpods-pro-2",
                               "airpods-pro",
                               "airpods-4",
                               "airpods-3"};
    HeadphonePosterCache cache;
    for (const char* resource : resources) {
        SCOPED_TRACE(resource);
        const std::optional<QString> path =
            HeadphoneArtworkResolver::posterPath(resource, HeadphoneArtworkResolver::applicationBundle());
        ASSERT_TRUE(path.has_value());
        // Being found is not enough; the poster must also decode with the image formats this
        // program has.
        EXPECT_TRUE(cache.image(*path).has_value());
    }
}

}  // namespace
}  // namespace nimbrel
