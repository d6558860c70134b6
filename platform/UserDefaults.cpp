#include "platform/UserDefaults.h"

#include <QStandardPaths>

namespace nimbrel {

UserDefaults::UserDefaults()
    : UserDefaults(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/Nimbrel/defaults.conf")) {}

UserDefaults::UserDefaults(const QString& file) : file_(file) {}

QSettings& UserDefaults::settings() const {
    if (!settings_) {
        settings_ = std::make_unique<QSettings>(file_, QSettings::IniFormat);
    }
    return *settings_;
}

QVariant UserDefaults::value(const QString& key) const {
    return settings().value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    settings().setValue(key, value);
}

void UserDefaults::remove(const QString& key) {
    settings().remove(key);
}

void UserDefaults::sync() {
    // A store never used has nothing to write.
    if (settings_) {
        settings_->sync();
    }
}

}  // namespace nimbrel
