// The desktop's display options, against a desktop portal of the test's own on a private bus daemon and
// GIO's settings kept in memory: the portal's values and its SettingChanged, a portal whose first reading
// fails, the settings where no portal answers, a portal that comes later, and the defaults where there is
// neither.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <QVariantMap>

#include <gio/gio.h>

#include "core/concurrency/ManualExecutor.h"
#include "platform/ClientSet.h"
#include "platform/appearance/DesktopSystemAppearance.h"
#include "platform/appearance/SystemAppearanceClientChooser.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/FirstAnswers.h"
#include "tests/support/GSettingsInMemory.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using PortalGroups = QMap<QString, QVariantMap>;

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// A portal whose Settings answer ReadAll with `groups`, as `answers` says.
class Portal final : public QDBusVirtualObject {
public:
    PortalGroups groups;
    testing_support::FirstAnswers answers;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != settingsInterface || message.member() != QStringLiteral("ReadAll")) {
            return false;
        }
        answers.send(connection, message, message.createReply(QVariant::fromValue(groups)));
        return true;
    }
};

class DesktopSystemAppearanceTest : public ::testing::Test {
protected:
    DesktopSystemAppearanceTest() {
        testing_support::qtApplication();
        qDBusRegisterMetaType<PortalGroups>();
        portal.moveToThread(&portalThread);
        portalThread.start();
    }
    ~DesktopSystemAppearanceTest() override {
        portalThread.quit();
        portalThread.wait();
    }

    QDBusConnection portalBus() { return bus.connect(QStringLiteral("portal")); }
    std::shared_ptr<DesktopBus> clientBus() {
        return DesktopBus::settledOn(bus.connect(QStringLiteral("appearance-client")));
    }
    void serve() {
        QDBusConnection connection = portalBus();
        ASSERT_TRUE(connection.registerVirtualObject(portalPath, &portal));
        ASSERT_TRUE(connection.registerService(portalService));
    }
    void announce(const QString& group, const QString& key, const QVariant& value) {
        QDBusMessage changed =
            QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
        changed << group << key << QVariant::fromValue(QDBusVariant(value));
        portalBus().send(changed);
    }

    // Before the bus, so that its connections close while the portal still stands.
    Portal portal;
    QThread portalThread;
    testing_support::PrivateBus bus;
};

TEST_F(DesktopSystemAppearanceTest, FollowsThePortalsSettings) {
    portal.groups[QStringLiteral("org.gnome.desktop.interface")] = {{QStringLiteral("enable-animations"), false}};
    portal.groups[QStringLiteral("org.freedesktop.appearance")] = {{QStringLiteral("contrast"), 0u}};
    serve();
    DesktopSystemAppearance appearance(clientBus());
    int told = 0;
    const Subscription observation = appearance.addDisplayOptionsObserver([&] { ++told; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told == 1; }));
    EXPECT_EQ(appearance.accessibilityDisplayOptions(), (AccessibilityDisplayOptions{.reduceMotion = true}));
    EXPECT_EQ(appearance.backendName(), "desktop portal");
    EXPECT_EQ(appearance.controlAccentColor(), DesktopSystemAppearance::defaultAccent);

    announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told == 2; }));
    EXPECT_FALSE(appearance.accessibilityDisplayOptions().reduceMotion);

    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), 1u);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told == 3; }));
    EXPECT_TRUE(appearance.accessibilityDisplayOptions().increaseContrast);

    // A value of the wrong type counts as unsaid, and an unknown key changes nothing.
    announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), QStringLiteral("no"));
    announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("clock-format"), QStringLiteral("24h"));
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), 0u);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told == 4; }));
    EXPECT_EQ(appearance.accessibilityDisplayOptions(), AccessibilityDisplayOptions{});

    // The accent is told as the options are.
    QDBusArgument accent;
    accent.beginStructure();
    accent << 0.25 << 0.5 << 0.75;
    accent.endStructure();
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), QVariant::fromValue(accent));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told == 5; }));
    EXPECT_EQ(appearance.controlAccentColor(), (RGBAColor{0.25, 0.5, 0.75, 1}));
}

// A portal whose first reading fails, as one still starting does, is read again until it answers.
TEST_F(DesktopSystemAppearanceTest, APortalWhoseFirstReadingFailsIsReadAgain) {
    portal.groups[QStringLiteral("org.gnome.desktop.interface")] = {{QStringLiteral("enable-animations"), false}};
    portal.answers.fail(1);
    serve();
    DesktopSystemAppearance appearance(clientBus());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return appearance.backendName() == "desktop portal"; }));
    EXPECT_TRUE(appearance.accessibilityDisplayOptions().reduceMotion);
}

// Without a portal, GIO's settings serve and are followed; a portal that comes later takes over.
TEST_F(DesktopSystemAppearanceTest, TheDesktopsSettingsServeWhereNoPortalAnswers) {
    GSettings* const interface = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_boolean(interface, "enable-animations", FALSE);
    DesktopSystemAppearance appearance(clientBus());
    int told = 0;
    const Subscription observation = appearance.addDisplayOptionsObserver([&] { ++told; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told == 1; }));
    EXPECT_TRUE(appearance.accessibilityDisplayOptions().reduceMotion);
    EXPECT_EQ(appearance.backendName(), "desktop settings");

    g_settings_set_boolean(interface, "enable-animations", TRUE);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told == 2; }));
    EXPECT_FALSE(appearance.accessibilityDisplayOptions().reduceMotion);

    portal.groups[QStringLiteral("org.gnome.desktop.interface")] = {{QStringLiteral("enable-animations"), false}};
    serve();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told == 3; }));
    EXPECT_TRUE(appearance.accessibilityDisplayOptions().reduceMotion);
    EXPECT_EQ(appearance.backendName(), "desktop portal");
    g_object_unref(interface);
}

TEST_F(DesktopSystemAppearanceTest, WithNeitherTheDefaultsServe) {
    bool asked = false;
    DesktopSystemAppearance appearance(clientBus(), [&](const char*, const char*, std::function<void()>) {
        asked = true;
        return std::unique_ptr<GSettingsBooleanKey>();
    });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return asked; }));
    EXPECT_EQ(appearance.accessibilityDisplayOptions(), AccessibilityDisplayOptions{});
    EXPECT_EQ(appearance.backendName(), "defaults");
}

// No release and no look is judged by a made-up system version: the desktop's client has none, whatever the
// simulated system (version 15 unless a scenario says otherwise) would give a simulated run.
TEST(SystemAppearanceChoiceTest, OnlyASimulatedRunHasASystemVersion) {
    testing_support::qtApplication();
    SimulatedSystem system;
    for (const bool simulatedRun : {false, true}) {
        ClientSet clients(ClientContext{.system = system,
                                        .simulatedRun = simulatedRun,
                                        .mainExecutor = std::make_shared<ManualExecutor>()});
        const std::optional<OperatingSystemVersion> version =
            clients.obtain<SystemAppearanceClient>()->operatingSystemVersion();
        EXPECT_EQ(version, simulatedRun ? std::optional(OperatingSystemVersion{15, 0, 0}) : std::nullopt)
            << (simulatedRun ? "a simulated run" : "a desktop run");
    }
}

}  // namespace
}  // namespace nimbrel
