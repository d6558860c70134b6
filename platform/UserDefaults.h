#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "platform/FileSystemClient.h"

namespace nimbrel {

// The user-defaults store: a few small facts about the user interface that live outside the settings
// document (true or false, numbers, text and bytes under text keys), kept as one JSON object in a file
// under the XDG config home ($XDG_CONFIG_HOME/Nimbrel/defaults.conf). The file is read at the first use
// of the store, never blocking on what stands there and never more than `maximumFileSize`. A change is
// held at once and written on one thread that every store shares, in the order asked, atomically into
// what the file holds at that moment, so that two stores of one file keep each other's keys and the
// caller never waits on the disk. A store reads the file at its first use once the changes asked
// before are written, and its end waits for its own. A file that is damaged is replaced by the next
// change; one that stands there but cannot be read (a named pipe, a device, a socket, no access, too
// large) is neither replaced nor read: the store keeps its values for the run and logs that once. Use
// on the main thread.
class UserDefaults {
public:
    static constexpr std::size_t maximumFileSize = std::size_t{1} << 20;

    UserDefaults();
    // A store in the given file, for tests.
    explicit UserDefaults(const QString& file);
    UserDefaults(std::filesystem::path file, std::shared_ptr<FileSystemClient> files);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;
    ~UserDefaults();

    // An invalid QVariant when the key holds nothing.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

private:
    // Blocks until the changes asked so far, of every store, are written.
    static void waitUntilWritten();
    const QVariantMap& values() const;
    // Holds the change of one key (nothing: removed) and has it written.
    void store(const QString& key, const std::optional<QVariant>& value);
    // On the writing thread: writes the change into the file's current content.
    void write(const QString& key, const std::optional<QVariant>& value) const;
    // The file's values, or nothing when it stands there but cannot be read.
    std::optional<QVariantMap> readFile() const;
    void reportOnce(const char* message) const;

    std::filesystem::path file_;
    std::shared_ptr<FileSystemClient> files_;
    mutable std::optional<QVariantMap> values_;
    // Set on the main thread or the writing one.
    mutable std::atomic<bool> reported_ = false;
};

}  // namespace nimbrel
