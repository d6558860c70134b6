/*
 * Answers whether to reduce motion, whether to raise contrast and which accent colour to use,
 * preferring the desktop portal's values. Once the bus settles, a full read fills the portal's
 * values and later signals change single ones, both by way of `take`. The two motion and contrast
 * options fall back separately on the desktop's own settings. Both paths end in `tellIfChanged`,
 * which notifies observers only when an answer differs from the one last told.
 */
#include "platform/appearance/DesktopSystemAppearance.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace nimbrel {

namespace {

const QString portalObjectPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString portalAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString portalInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString portalAccessibilityGroup = QStringLiteral("org.gnome.desktop.a11y.interface");
// The portal answers at once; one that has not within this is late, and its options unsaid until it does.
constexpr DBusReadRetry::Schedule portalReadSchedule{.first = std::chrono::seconds(2)};

std::optional<bool> portalBoolean(const QVariant& value) {
    // Only a real boolean counts: QVariant would convert a number 1 to true, while here it leaves
    // the option unsaid and the fallback decides.
    if (value.metaType() != QMetaType::fromType<bool>()) {
        return std::nullopt;
    }
    return value.toBool();
}

// The portal's accent: three components in 0...1; one outside that range means none is set.
std::optional<RGBAColor> portalAccent(const QVariant& value) {
    // QtDBus delivers a structure inside a variant undecoded, so its signature is checked before
    // three doubles are read from it.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QStringLiteral("(ddd)")) {
        return std::nullopt;
    }
    double red = 0;
    double green = 0;
    double blue = 0;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    // Both ends are allowed and NaN fails the comparisons: (0.2, 0.5, 1) is taken, (0.2, 0.5, 1.1)
    // gives no accent.
    const auto inRange = [](double component) { return component >= 0 && component <= 1; };
    if (!inRange(red) || !inRange(green) || !inRange(blue)) {
        return std::nullopt;
    }
    return RGBAColor{red, green, blue, 1};
}

}  // namespace

DesktopSystemAppearance::DesktopSystemAppearance(std::shared_ptr<DesktopBus> sessionBus, SettingOpener openSetting)
    : bus_(std::move(sessionBus)),
      openSetting_(std::move(openSetting)),
      portalOwner_(bus_, QString::fromLatin1(portalService)),
      portalRead_(
          portalOwner_, [this] { readPortal(); }, [this](const QDBusError&) { portalAnswered(false); },
          portalReadSchedule),
      // What the portal said goes with its owner; a new owner is read afresh (the read follows the name).
      portalOwnerChanges_(portalOwner_.addOwnerObserver([this](bool) {
          portal_ = {};
          portalAnswered(false);
      })) {
    settled_ = bus_->whenSettled([this](QDBusConnection connection) {
        // Taken as a whole message: a slot of typed arguments with a variant among them is not matched to the
        // signal until QtDBus has met the variant type elsewhere.
        connection.connect(QString::fromLatin1(portalService), portalObjectPath, portalSettingsInterface,
                           QStringLiteral("SettingChanged"), this, SLOT(settingChanged(QDBusMessage)));
        // Read after the signal is connected, so that a change made while the reply is on its way
        // is not missed.
        portalRead_.readNow();
    });
}

DesktopSystemAppearance::~DesktopSystemAppearance() {
    bus_->connection().disconnect(QString::fromLatin1(portalService), portalObjectPath, portalSettingsInterface,
                                  QStringLiteral("SettingChanged"), this, SLOT(settingChanged(QDBusMessage)));
}

AccessibilityDisplayOptions DesktopSystemAppearance::accessibilityDisplayOptions() const {
    AccessibilityDisplayOptions options;
    if (portal_.animations) {
        options.reduceMotion = !*portal_.animations;
    } else if (animationsSetting_) {
        options.reduceMotion = !animationsSetting_->value();
    }
    if (portal_.contrast || portal_.highContrast) {
        // Either value keeps the desktop's setting out, and an empty one equals nothing: contrast
        // 0 with high contrast true gives true, contrast 2 alone gives false.
        options.increaseContrast = portal_.contrast == 1u || portal_.highContrast == true;
    } else if (highContrastSetting_) {
        options.increaseContrast = highContrastSetting_->value();
    }
    return options;
}

RGBAColor DesktopSystemAppearance::controlAccentColor() const {
    return portal_.accent.value_or(defaultAccent);
}

Subscription DesktopSystemAppearance::addDisplayOptionsObserver(std::function<void()> handler) {
    return observers_.add(std::move(handler));
}

std::string DesktopSystemAppearance::backendName() const {
    // Tells whether the portal answered, not where each option came from: one it left unsaid may
    // still come from the desktop's settings.
    if (portalAnswered_) {
        return "desktop portal";
    }
    return animationsSetting_ || highContrastSetting_ ? "desktop settings" : "defaults";
}

void DesktopSystemAppearance::readPortal() {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(portalService), portalObjectPath,
                                                       portalSettingsInterface, QStringLiteral("ReadAll"));
    call << QStringList{portalAppearanceGroup, portalInterfaceGroup, portalAccessibilityGroup};
    portalRead_.send(bus_->connection(), call, [this](const QDBusMessage& reply) {
        // Checked before decoding, which relies on a single argument holding a map of groups to
        // maps of values.
        if (reply.signature() != QStringLiteral("a{sa{sv}}")) {
            portalAnswered(false);
            return;
        }
        // Emptied first, so that a value missing from the new reply does not linger from an
        // earlier one.
        portal_ = {};
        const QDBusArgument groups = reply.arguments().constFirst().value<QDBusArgument>();
        groups.beginMap();
        while (!groups.atEnd()) {
            QString group;
            QVariantMap values;
            groups.beginMapEntry();
            groups >> group >> values;
            groups.endMapEntry();
            for (auto value = values.constBegin(); value != values.constEnd(); ++value) {
                take(group, value.key(), value.value());
            }
        }
        groups.endMap();
        portalAnswered(true);
    });
}

void DesktopSystemAppearance::settingChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (message.signature() != QStringLiteral("ssv") || arguments.size() != 3) {
        return;
    }
    // The signal's value comes wrapped in a QDBusVariant; it is unwrapped because `take` compares
    // exact types.
    take(arguments.at(0).toString(), arguments.at(1).toString(), arguments.at(2).value<QDBusVariant>().variant());
    // A value of an unexpected type empties its field, so a signal can be the first to need the
    // desktop's settings.
    openSettingsIfNeeded();
    tellIfChanged();
}

// Stores one value by its group and key and ignores other pairs, as a full read asks for whole
// groups. A value of the wrong type overwrites the earlier one with nothing, so that option counts
// as unsaid.
void DesktopSystemAppearance::take(const QString& group, const QString& key, const QVariant& value) {
    if (group == portalInterfaceGroup && key == QStringLiteral("enable-animations")) {
        portal_.animations = portalBoolean(value);
    } else if (group == portalAccessibilityGroup && key == QStringLiteral("high-contrast")) {
        portal_.highContrast = portalBoolean(value);
    } else if (group == portalAppearanceGroup && key == QStringLiteral("contrast")) {
        portal_.contrast = value.metaType() == QMetaType::fromType<uint>() ? std::optional(value.toUInt())
                                                                           : std::nullopt;
    } else if (group == portalAppearanceGroup && key == QStringLiteral("accent-color")) {
        portal_.accent = portalAccent(value);
    }
}

void DesktopSystemAppearance::portalAnswered(bool answered) {
    portalAnswered_ = answered;
    // Done before telling, so that observers find the fallback values already in the answers.
    openSettingsIfNeeded();
    tellIfChanged();
}

// GIO's settings are opened the first time the portal leaves an option unsaid, not before: a desktop whose
// portal gives them all never maps GIO for this.
void DesktopSystemAppearance::openSettingsIfNeeded() {
    const bool portalGivesAll = portal_.animations && (portal_.contrast || portal_.highContrast);
    // The flag allows one opening per object, even when a setting came back null. Settings stay
    // open if the portal later gives everything; their changes then alter no answer and are not
    // told.
    if (settingsOpened_ || portalGivesAll) {
        return;
    }
    settingsOpened_ = true;
    const auto changed = [this] { tellIfChanged(); };
    animationsSetting_ = openSetting_("org.gnome.desktop.interface", "enable-animations", changed);
    highContrastSetting_ = openSetting_("org.gnome.desktop.a11y.interface", "high-contrast", changed);
}

void DesktopSystemAppearance::tellIfChanged() {
    const AccessibilityDisplayOptions options = accessibilityDisplayOptions();
    const RGBAColor accent = controlAccentColor();
    if (options == told_ && accent == toldAccent_) {
        return;
    }
    // Recorded before notifying, so that a check started from within an observer compares with the
    // new answers and does not tell them again.
    told_ = options;
    toldAccent_ = accent;
    observers_.notify();
}

}  // namespace nimbrel
