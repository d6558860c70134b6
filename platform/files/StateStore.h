#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "platform/files/BackgroundFileWriter.h"

namespace nimbrel {

// The program's state store: a few small facts that one run leaves to the next outside the settings
// document (true or false, numbers, text and bytes under text keys), kept as one JSON object in a file
// ("defaults.conf" in the program's state folder). The file is read at the first use of the store,
// once the changes of that file asked before are made, never blocking on what stands there and never
// more than `maximumFileSize`. A change is held at once and made on the program's file writer, in the
// order asked, into what the file holds at that moment, so that two stores of one file keep each
// other's keys and the caller never waits on the disk; a store may go while its changes wait. A file
// that is damaged is replaced by the next change; one that stands there but cannot be read (a named
// pipe, a device, a socket, no access, too large) is neither replaced nor read: the store keeps its
// values for the run and logs that once. A file in the INI form that earlier versions wrote is read
// once into the JSON form, which takes its place, and the log says so. Use on the main thread.
class StateStore {
public:
    static constexpr std::size_t maximumFileSize = std::size_t{1} << 20;

    // The values that a file's bytes hold, in the JSON form or the earlier INI form; nothing when they
    // are in neither (a damaged file).
    static std::optional<QVariantMap> valuesIn(const std::string& bytes);
    // The bytes of a file that holds the values, in the JSON form.
    static std::string bytesOf(const QVariantMap& values);

    StateStore(std::filesystem::path file, std::shared_ptr<BackgroundFileWriter> writer);
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    // An invalid QVariant when the key holds nothing.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

private:
    // The file as the writer's thread changes it, shared with the changes that wait.
    class StoredFile;

    const QVariantMap& values() const;
    // Holds the change of one key (nothing: removed) and has it made.
    void store(const QString& key, const std::optional<QVariant>& value);

    std::shared_ptr<StoredFile> file_;
    std::shared_ptr<BackgroundFileWriter> writer_;
    mutable std::optional<QVariantMap> values_;
};

}  // namespace nimbrel
