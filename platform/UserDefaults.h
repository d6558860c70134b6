#pragma once

#include <memory>

#include <QSettings>
#include <QString>
#include <QVariant>

namespace nimbrel {

// The user-defaults store: a few small facts about the user interface that live outside the settings
// document. Kept in an INI file under the XDG config home ($XDG_CONFIG_HOME/Nimbrel/defaults.conf),
// which is read at the first use of the store, not when it is made. Use on the main thread.
class UserDefaults {
public:
    UserDefaults();
    // A store in the given file, for tests.
    explicit UserDefaults(const QString& file);

    // An invalid QVariant when the key holds nothing.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Writes pending changes to disk now; they are also written when the store is destroyed.
    void sync();

private:
    QSettings& settings() const;

    QString file_;
    mutable std::unique_ptr<QSettings> settings_;
};

}  // namespace nimbrel
