// What is kept of a player's properties as the program reads them from the bus, however much the player
// sends: the test player answers on this thread, so every wait turns the event loop.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include <QDBusObjectPath>
#include <QStringList>

#include "platform/dbus/DBusProperties.h"
#include "platform/mpris/MprisBus.h"
#include "platform/mpris/MprisPlayerProperties.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestMprisPlayer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// The characters of every text, list entry and path the value holds, maps and lists within it included.
qsizetype characters(const QVariant& value) {
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        qsizetype count = 0;
        for (auto entry = map.begin(); entry != map.end(); ++entry) {
            count += entry.key().size() + characters(entry.value());
        }
        return count;
    }
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QString()).size();
    }
    if (value.typeId() == qMetaTypeId<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path().size();
    }
    return value.typeId() == QMetaType::QString ? value.toString().size() : 0;
}

class MprisPlayerReplyTest : public ::testing::Test {
protected:
    // What the program keeps of the player's properties as GetAll answers them now.
    MprisPlayerProperties::KeptProperties kept() {
        QDBusMessage getAll = QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.huge", MprisBus::objectPath,
                                                             dbusPropertiesInterface, "GetAll");
        getAll << QString::fromLatin1(MprisBus::playerInterface);
        std::optional<QDBusMessage> reply;
        mpris.call(getAll, {}, [&reply](std::optional<QDBusMessage> answer) { reply = std::move(answer); });
        EXPECT_TRUE(processEventsUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(reply.value_or(QDBusMessage()).type(), QDBusMessage::ReplyMessage);
        return reply ? MprisPlayerProperties::fromReply(reply->arguments().value(0))
                     : MprisPlayerProperties::KeptProperties();
    }

    QApplication& application = testing_support::qtApplication();
    testing_support::PrivateBus bus;
    // A reply of tens of megabytes, put together on this thread, takes seconds on a loaded machine: the
    // call waits for it as long as the test waits for anything.
    MprisBus mpris{DesktopBus::settledOn(bus.connect("program")),
                   std::chrono::milliseconds(testing_support::conditionDeadlineMs)};
    testing_support::TestMprisPlayer player{bus.address(), "org.mpris.MediaPlayer2.huge"};
};

// A change of tens of megabytes: a title of two million characters, a hundred thousand artists, an
// address of a million characters, a track path past the longest, and twenty thousand entries of no use,
// ordered after the track's own.
TEST_F(MprisPlayerReplyTest, AHugeMetadataChangeKeepsOnlyABoundedTrack) {
    ASSERT_TRUE(player.isPresent());
    QStringList artists;
    for (int artist = 0; artist < 100'000; ++artist) {
        artists.append(QStringLiteral("Artist %1").arg(artist));
    }
    QVariantMap huge{{"xesam:title", QString(2'000'000, u't')},
                     {"xesam:artist", artists},
                     {"xesam:album", "LP"},
                     {"mpris:length", qlonglong{200'000'000}},
                     {"mpris:artUrl", "https://i.example/" + QString(1'000'000, u'a')},
                     {"mpris:trackid", QVariant::fromValue(QDBusObjectPath("/t/" + QString(5000, u'p')))}};
    for (int extra = 0; extra < 20'000; ++extra) {
        huge.insert(QStringLiteral("zz:extra%1").arg(extra), QString(100, u'x'));
    }
    player.properties = {{"PlaybackStatus", "Playing"}, {"Position", qlonglong{0}}, {"Shuffle", true}};
    player.announce({{"Metadata", QVariantMap{{"xesam:title", "Small"}}}});
    EXPECT_FALSE(kept().fromLargeReply);
    player.announce({{"Metadata", huge}});

    const auto [properties, large] = kept();
    EXPECT_TRUE(large) << "the heap is handed back what reading it passed through";
    const QVariantMap track = properties.value("Metadata").toMap();
    EXPECT_EQ(track.keys(), (QStringList{"mpris:length", "xesam:album", "xesam:artist", "xesam:title"}))
        << "the address and the path are dropped rather than cut";
    EXPECT_EQ(track.value("xesam:title").toString().size(), MprisPlayerProperties::maximumTextLength);
    EXPECT_LE(track.value("xesam:artist").toStringList().join(", ").size(),
              MprisPlayerProperties::maximumTextLength + 16);
    EXPECT_EQ(properties.keys(), (QStringList{"Metadata", "PlaybackStatus", "Position", "Shuffle"}));
    EXPECT_LE(characters(properties), 4 * MprisPlayerProperties::maximumTextLength);

    // Entries past the most read are not read at all, the track's own among them.
    QVariantMap crowded;
    for (int extra = 0; extra < MprisPlayerProperties::maximumEntriesRead; ++extra) {
        crowded.insert(QStringLiteral("aa:extra%1").arg(extra), extra);
    }
    crowded.insert("xesam:title", "Late");
    player.announce({{"Metadata", crowded}});
    const auto [crowdedProperties, crowdedLarge] = kept();
    EXPECT_EQ(crowdedProperties.value("Metadata").toMap(), QVariantMap());
    EXPECT_TRUE(crowdedLarge);
}

}  // namespace
}  // namespace nimbrel
