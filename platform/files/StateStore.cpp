#include "platform/files/StateStore.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>

#include <QSettings>
#include <QTemporaryFile>

#include "core/json/UntrustedJSON.h"
#include "platform/AppLogger.h"
#include "platform/files/PrivateFolders.h"

namespace nimbrel {
namespace {

// Bytes are kept as {"bytes": "<base64>"}, beside JSON's own booleans, numbers and strings.
constexpr const char* bytesKey = "bytes";

std::optional<nlohmann::json> encodedValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return nlohmann::json(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return nlohmann::json(value.toDouble());
    case QMetaType::QString:
        return nlohmann::json(value.toString().toStdString());
    case QMetaType::QByteArray:
        return nlohmann::json{{bytesKey, value.toByteArray().toBase64().toStdString()}};
    default:
        return std::nullopt;
    }
}

QVariant decodedValue(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_object() && value.size() == 1 && value.contains(bytesKey) && value[bytesKey].is_string()) {
        const auto decoded = QByteArray::fromBase64Encoding(
            QByteArray::fromStdString(value[bytesKey].get<std::string>()), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) return *decoded;
    }
    return {};
}

// The keys of a JSON file; nothing when it holds no JSON object.
std::optional<QVariantMap> decodedValues(const std::string& bytes) {
    const auto document = parseUntrustedJSON(bytes);
    if (!document || !document->is_object()) return std::nullopt;
    QVariantMap values;
    for (const auto& [key, value] : document->items()) {
        if (const QVariant decoded = decodedValue(value); decoded.isValid()) {
            values.insert(QString::fromStdString(key), decoded);
        }
    }
    return values;
}

std::string encodedValues(const QVariantMap& values) {
    nlohmann::json document = nlohmann::json::object();
    for (auto entry = values.cbegin(); entry != values.cend(); ++entry) {
        if (auto encoded = encodedValue(entry.value())) {
            document[entry.key().toStdString()] = std::move(*encoded);
        }
    }
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void apply(QVariantMap& values, const QString& key, const std::optional<QVariant>& value) {
    if (value) {
        values.insert(key, *value);
    } else {
        values.remove(key);
    }
}

// The INI form of earlier versions: a file that is not JSON and whose first line that holds anything
// names a section ("[General]").
bool isEarlierForm(const std::string& bytes) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const QByteArray line =
            QByteArray::fromRawData(bytes.data() + start, static_cast<qsizetype>(end - start)).trimmed();
        if (!line.isEmpty()) return line.size() > 2 && line.startsWith('[') && line.endsWith(']');
        start = end + 1;
    }
    return false;
}

// The keys of a file in the earlier INI form, read as the earlier versions read them (text, and bytes
// for what they wrote as bytes), through a private copy of the bytes already read. Nothing when no copy
// can be made or the bytes are not INI after all.
std::optional<QVariantMap> earlierFormValues(const std::string& bytes) {
    QTemporaryFile copy;
    if (!copy.open() ||
        copy.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !copy.flush()) {
        return std::nullopt;
    }
    const QSettings earlier(copy.fileName(), QSettings::IniFormat);
    QVariantMap values;
    for (const QString& key : earlier.allKeys())
        values.insert(key, earlier.value(key));
    if (earlier.status() != QSettings::NoError) return std::nullopt;
    return values;
}

}  // namespace

// The file as the writer's thread changes it; reads happen on the main thread too.
class StateStore::StoredFile {
public:
    struct Change {
        QString key;
        // Nothing: the key is removed.
        std::optional<QVariant> value;
    };
    enum class Form { json, earlier, unreadable };
    struct Held {
        Form form = Form::json;
        // The keys of a JSON file (none when it is missing or damaged); those of the earlier form only
        // once read on the writer's thread.
        QVariantMap values{};
        std::string bytes{};
    };

    StoredFile(std::filesystem::path file, std::shared_ptr<FileSystemClient> files)
        : path(std::move(file)), files_(std::move(files)) {}

    Held read() const {
        auto file = files_->read(path, maximumFileSize);
        switch (file.status) {
        case FileSystemClient::ReadResult::Status::missing:
            return {};
        case FileSystemClient::ReadResult::Status::failed:
            reportOnce("state file could not be read; left in place, values kept for this run");
            return {.form = Form::unreadable};
        case FileSystemClient::ReadResult::Status::read:
            break;
        }
        if (isEarlierForm(file.bytes)) return {.form = Form::earlier, .bytes = std::move(file.bytes)};
        return {.values = decodedValues(file.bytes).value_or(QVariantMap{})};
    }

    // On the writer's thread: applies the change (none: only a file of the earlier form is converted)
    // to what the file holds now and writes it. The values the file holds afterwards; nothing when it
    // stands there but cannot be read.
    std::optional<QVariantMap> update(const std::optional<Change>& change) {
        Held held = read();
        if (held.form == Form::unreadable) return std::nullopt;
        std::optional<qsizetype> convertedKeys;
        if (held.form == Form::earlier) {
            // Not INI after all, or no private copy: damaged, so replaced by the next change.
            const auto earlier = earlierFormValues(held.bytes);
            if (earlier) {
                convertedKeys = std::ranges::count_if(
                    *earlier, [](const QVariant& value) { return encodedValue(value).has_value(); });
            }
            held.values = earlier.value_or(QVariantMap{});
        }
        const bool converting = convertedKeys.has_value();
        if (!change && !converting) return held.values;
        if (change) apply(held.values, change->key, change->value);
        PrivateFolders::make(path.parent_path());
        if (!files_->writeAtomically(path, encodedValues(held.values))) {
            reportOnce("state file could not be written; changes kept for this run");
        } else if (converting) {
            AppLogger::persistence().notice(
                QStringLiteral("state file converted from the INI form of earlier versions to JSON, %1 keys kept")
                    .arg(*convertedKeys));
        }
        return held.values;
    }

    const std::filesystem::path path;

private:
    void reportOnce(const char* message) const {
        if (reported_.exchange(true)) return;
        AppLogger::persistence().error(QString::fromLatin1(message));
    }

    std::shared_ptr<FileSystemClient> files_;
    // Set on the main thread or the writer's.
    mutable std::atomic<bool> reported_ = false;
};

std::optional<QVariantMap> StateStore::valuesIn(const std::string& bytes) {
    return isEarlierForm(bytes) ? earlierFormValues(bytes) : decodedValues(bytes);
}

std::string StateStore::bytesOf(const QVariantMap& values) {
    return encodedValues(values);
}

StateStore::StateStore(std::filesystem::path file, std::shared_ptr<BackgroundFileWriter> writer)
    : file_(std::make_shared<StoredFile>(std::move(file), writer->files())), writer_(std::move(writer)) {}

QVariant StateStore::value(const QString& key) const {
    return values().value(key);
}

void StateStore::setValue(const QString& key, const QVariant& value) {
    store(key, value);
}

void StateStore::remove(const QString& key) {
    store(key, std::nullopt);
}

const QVariantMap& StateStore::values() const {
    if (values_) return *values_;
    writer_->waitUntilWritten(file_->path);
    StoredFile::Held held = file_->read();
    if (held.form == StoredFile::Form::earlier) {
        // Converted once, on the writer's thread, which the main thread waits for this one time.
        auto converted = std::make_shared<std::optional<QVariantMap>>();
        writer_->change(file_->path, [file = file_, converted] { *converted = file->update(std::nullopt); });
        writer_->waitUntilWritten(file_->path);
        held.values = converted->value_or(QVariantMap{});
    }
    values_ = std::move(held.values);
    return *values_;
}

void StateStore::store(const QString& key, const std::optional<QVariant>& value) {
    values();
    apply(*values_, key, value);
    writer_->change(file_->path, [file = file_, change = StoredFile::Change{key, value}] { file->update(change); });
}

}  // namespace nimbrel
