#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <QTemporaryDir>

#include "platform/KeyboardState.h"
#include "platform/UserDefaults.h"
#include "platform/UserFolders.h"
#include "tests/support/DiskStall.h"
#include "tests/support/HostileStandIns.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::qtApplication;

// Points the XDG variables at a fresh folder for one test.
class UserStorageTest : public testing::Test {
protected:
    void SetUp() override {
        qtApplication();
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    }
    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    QTemporaryDir home;
};

TEST_F(UserStorageTest, ApplicationSupportIsTheXdgDataHome) {
    EXPECT_EQ(UserFolders::applicationSupport(), std::filesystem::path((home.path() + "/data").toStdString()));
}

TEST_F(UserStorageTest, DefaultsPersistInTheXdgConfigHome) {
    {
        UserDefaults defaults;
        EXPECT_FALSE(defaults.value(QStringLiteral("installation.locationWarningDismissed")).isValid());
        defaults.setValue(QStringLiteral("installation.locationWarningDismissed"), true);
        defaults.setValue(QStringLiteral("SettingsLastSelectedTab"), QStringLiteral("sources"));
        defaults.remove(QStringLiteral("SettingsLastSelectedTab"));
    }
    EXPECT_TRUE(QFile::exists(home.path() + "/config/Nimbrel/defaults.conf"));
    UserDefaults reopened;
    EXPECT_TRUE(reopened.value(QStringLiteral("installation.locationWarningDismissed")).toBool());
    EXPECT_FALSE(reopened.value(QStringLiteral("SettingsLastSelectedTab")).isValid());
}

TEST(UserDefaultsFile, TwoStoresOfOneFileKeepEachOthersKeysAndEveryKindOfValue) {
    const testing_support::ScratchFolder folder;
    const QString file = QString::fromStdString((folder / "defaults.conf").string());
    testing_support::writeFile(folder / "defaults.conf", "[General]\nSettingsLastSelectedTab=sources\n");
    UserDefaults first(file);
    UserDefaults second(file);
    EXPECT_FALSE(first.value(QStringLiteral("SettingsLastSelectedTab")).isValid()) << "a damaged file holds nothing";
    EXPECT_FALSE(second.value(QStringLiteral("flag")).isValid());
    const QByteArray frame("\x01\xd9\xd0\xcb\x00\x03", 6);
    first.setValue(QStringLiteral("flag"), true);
    first.setValue(QStringLiteral("frame"), frame);
    second.setValue(QStringLiteral("when"), 786'000'000.25);
    second.setValue(QStringLiteral("tab"), QStringLiteral("général"));

    const UserDefaults reopened(file);
    EXPECT_TRUE(reopened.value(QStringLiteral("flag")).toBool());
    EXPECT_EQ(reopened.value(QStringLiteral("frame")).toByteArray(), frame);
    EXPECT_EQ(reopened.value(QStringLiteral("when")).toDouble(), 786'000'000.25);
    EXPECT_EQ(reopened.value(QStringLiteral("tab")).toString(), QStringLiteral("général"));
}

TEST(UserDefaultsFile, WhatIsNotARegularFileOfBoundedSizeIsNeitherOpenedNorReplaced) {
    testing_support::qtApplication();
    for (const auto& standIn : testing_support::hostileStandIns()) {
        const testing_support::ScratchFolder folder;
        const auto file = folder / "defaults.conf";
        standIn.place(file);
        testing_support::LogCapture log;
        {
            UserDefaults defaults(QString::fromStdString(file.string()));
            EXPECT_FALSE(defaults.value(QStringLiteral("tab")).isValid()) << standIn.name;
            defaults.setValue(QStringLiteral("tab"), QStringLiteral("sources"));
            defaults.setValue(QStringLiteral("flag"), true);
            EXPECT_EQ(defaults.value(QStringLiteral("tab")).toString(), QStringLiteral("sources"))
                << "kept for the run";
        }  // its end waits for its changes
        EXPECT_TRUE(standIn.isInPlace(file)) << standIn.name;
        EXPECT_EQ(folder.entries(), std::set<std::string>{"defaults.conf"}) << standIn.name;
        EXPECT_EQ(log.lines.size(), 1U) << standIn.name;
    }
}

TEST(UserDefaultsFile, AStalledDiskHoldsUpNoChangeAndTheStoresEndWaitsForIt) {
    const testing_support::ScratchFolder folder;
    const auto files = std::make_shared<testing_support::RecordingFileSystemClient>();
    testing_support::DiskStall stall(*files);
    {
        UserDefaults defaults(folder / "defaults.conf", files);
        defaults.setValue(QStringLiteral("tab"), QStringLiteral("sources"));
        ASSERT_TRUE(stall.waitUntilStalled());
        defaults.setValue(QStringLiteral("flag"), true);
        defaults.remove(QStringLiteral("tab"));
        EXPECT_TRUE(defaults.value(QStringLiteral("flag")).toBool());
        EXPECT_FALSE(defaults.value(QStringLiteral("tab")).isValid());
        EXPECT_TRUE(stall.holdsAWriteOnAnotherThreadThan(std::this_thread::get_id()));
        stall.release();
    }
    EXPECT_EQ(files->writes, 3) << "every change written, in order";
    const UserDefaults reopened(folder / "defaults.conf", files);
    EXPECT_TRUE(reopened.value(QStringLiteral("flag")).toBool());
    EXPECT_FALSE(reopened.value(QStringLiteral("tab")).isValid());
}

TEST(KeyboardState, NoKeyIsHeldWithoutX11) {
    qtApplication();
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_FALSE(KeyboardState::isAltHeld());
}

}  // namespace
}  // namespace nimbrel
