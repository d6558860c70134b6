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
// ("defaults.conf" in the program's state folder). The file is read at the first use of the store, never
// blocking on what stands there and never more than `maximumFileSize`, and never waiting for the disk:
// the changes asked of the file that are not yet written are known to every store of it (on one writer),
// and the first read takes them over what the file holds. A change is held at once and made on the
// program's file writer, into what the file holds at that moment, so that two stores of one file keep
// each other's keys; each write carries every change not yet written, so a change whose write failed is
// made by the next write that succeeds; with no later change, it is written again by itself once the
// writer made a change of another file (the disk took a write again), and at the program's end. A store
// may go while its changes wait.
//
// A file that is damaged (neither JSON nor the earlier INI form) is replaced by the next change; one that
// stands there but cannot be read (a named pipe, a device, a socket, no access, too large, an input
// error) is never replaced: the store keeps its values for the run and logs that once. A file in the INI
// form that earlier versions wrote is read as it stands (booleans and numbers as such) and written once
// in the JSON form, which takes its place, and the log says so. Use on the main thread.
class StateStore {
public:
    static constexpr std::size_t maximumFileSize = std::size_t{1} << 20;

    // What a file's bytes hold.
    struct Contents {
        QVariantMap values;
        // In the INI form of earlier versions.
        bool earlierForm = false;
    };
    // Nothing when the bytes are in neither form (a damaged file).
    static std::optional<Contents> contentsOf(const std::string& bytes);
    // The bytes of a file that holds the values, in the JSON form.
    static std::string bytesOf(const QVariantMap& values);
    // What the log says once a file of the earlier form is written in the JSON form with `keys` keys.
    static QString conversionNote(qsizetype keys);

    StateStore(std::filesystem::path file, std::shared_ptr<BackgroundFileWriter> writer);
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    // An invalid QVariant when the key holds nothing.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

private:
    // The file as the writer's thread changes it and the changes not yet written, shared by every store
    // of the file and the changes that wait.
    class StoredFile;

    const QVariantMap& values() const;
    // Holds the change of one key (nothing: removed) and has it made.
    void store(const QString& key, const std::optional<QVariant>& value);

    std::shared_ptr<StoredFile> file_;
    std::shared_ptr<BackgroundFileWriter> writer_;
    mutable std::optional<QVariantMap> values_;
};

}  // namespace nimbrel
