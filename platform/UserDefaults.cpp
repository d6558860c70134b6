#include "platform/UserDefaults.h"

#include <QStandardPaths>

namespace nimbrel {

UserDefaults::UserDefaults()
    : UserDefaults(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/Nimbrel/defaults.conf")) {}

UserDefaults::UserDefaults(const QString& file) : settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

QVariant UserDefaults::value(const QString& key) const {
    return settings_->value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
}

void UserDefaults::remove(const QString& key) {
    settings_->remove(key);
}

void UserDefaults::sync() {
    settings_->sync();
}

}  // namespace nimbrel
