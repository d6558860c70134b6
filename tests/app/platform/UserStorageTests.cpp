#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/KeyboardState.h"
#include "platform/UserDefaults.h"
#include "platform/UserFolders.h"
#include "tests/support/QtApplication.h"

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

TEST(KeyboardState, NoKeyIsHeldWithoutX11) {
    qtApplication();
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_FALSE(KeyboardState::isAltHeld());
}

}  // namespace
}  // namespace nimbrel
