#include "platform/files/StateStore.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "core/json/UntrustedJSON.h"
#include "platform/AppLogger.h"
#include "platform/files/IniFormatReader.h"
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

}  // namespace

// The file as the writer's thread changes it, and the changes asked of it that are not yet written;
// used on the main thread and the writer's.
class StateStore::StoredFile {
public:
    enum class Form { json, earlier, unreadable };
    // What the file holds: its keys (none when it is missing or damaged).
    struct Held {
        Form form = Form::json;
        QVariantMap values{};
    };

    StoredFile(std::filesystem::path file, std::shared_ptr<FileSystemClient> files)
        : path(std::move(file)), files_(std::move(files)) {}

    // The one of the file on the writer, which every store of the file there shares.
    static std::shared_ptr<StoredFile> of(const std::filesystem::path& file,
                                          const std::shared_ptr<BackgroundFileWriter>& writer) {
        static std::mutex mutex;
        static std::map<std::pair<const BackgroundFileWriter*, std::filesystem::path>, std::weak_ptr<StoredFile>>
            shared;
        const std::lock_guard lock(mutex);
        std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
        std::weak_ptr<StoredFile>& entry = shared[{writer.get(), file}];
        if (auto found = entry.lock()) return found;
        auto made = std::make_shared<StoredFile>(file, writer->files());
        entry = made;
        return made;
    }

    // What the file holds once the changes not yet written are made, without waiting for them: they are
    // taken before the file is read, so a write made between the two only brought some of them, which are
    // then made again.
    Held current() const {
        const Unwritten unwritten = unwrittenChanges();
        Held held = read();
        applyAll(held.values, unwritten);
        return held;
    }

    void ask(const QString& key, const std::optional<QVariant>& value) {
        const std::lock_guard lock(mutex_);
        unwritten_.insert_or_assign(key, Change{value, ++asked_});
    }

    // On the writer's thread: writes what the file holds with every change not yet written made over it;
    // with `changed` false only a file still in the earlier form (its conversion). A file that stands there
    // but cannot be read is never replaced: its changes wait for a write that can read it, as do those of
    // a write that failed. False when that left a change unwritten.
    bool write(bool changed) {
        const Unwritten unwritten = unwrittenChanges();
        Held held = read();
        if (held.form == Form::unreadable) return unwritten.empty();
        if (!changed && held.form != Form::earlier) return true;
        const qsizetype keptKeys = held.values.size();
        applyAll(held.values, unwritten);
        PrivateFolders::make(path.parent_path());
        if (!files_->writeAtomically(path, encodedValues(held.values))) {
            reportOnce("state file could not be written; its changes wait for the next write");
            return false;
        }
        if (held.form == Form::earlier) AppLogger::persistence().notice(conversionNote(keptKeys));
        written(unwritten);
        return true;
    }

    const std::filesystem::path path;

private:
    // A change of one key (nothing: removed) and its place among those asked.
    struct Change {
        std::optional<QVariant> value;
        std::uint64_t order = 0;
    };
    // The newest change of each key not yet written; the order does not matter between keys.
    using Unwritten = std::map<QString, Change>;

    static void applyAll(QVariantMap& values, const Unwritten& unwritten) {
        for (const auto& [key, change] : unwritten)
            apply(values, key, change.value);
    }

    Unwritten unwrittenChanges() const {
        const std::lock_guard lock(mutex_);
        return unwritten_;
    }

    // Forgets the changes that a write made, unless a newer change of their key was asked meanwhile.
    void written(const Unwritten& made) {
        const std::lock_guard lock(mutex_);
        for (const auto& [key, change] : made) {
            if (const auto waiting = unwritten_.find(key);
                waiting != unwritten_.end() && waiting->second.order == change.order) {
                unwritten_.erase(waiting);
            }
        }
    }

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
        auto contents = contentsOf(file.bytes);
        if (!contents) return {};
        return {.form = contents->earlierForm ? Form::earlier : Form::json, .values = std::move(contents->values)};
    }

    void reportOnce(const char* message) const {
        if (reported_.exchange(true)) return;
        AppLogger::persistence().error(QString::fromLatin1(message));
    }

    std::shared_ptr<FileSystemClient> files_;
    mutable std::mutex mutex_;
    Unwritten unwritten_;
    std::uint64_t asked_ = 0;
    // Set on the main thread or the writer's.
    mutable std::atomic<bool> reported_ = false;
};

std::optional<StateStore::Contents> StateStore::contentsOf(const std::string& bytes) {
    if (isEarlierForm(bytes)) return Contents{.values = IniFormatReader::valuesIn(bytes), .earlierForm = true};
    auto values = decodedValues(bytes);
    if (!values) return std::nullopt;
    return Contents{.values = std::move(*values)};
}

std::string StateStore::bytesOf(const QVariantMap& values) {
    return encodedValues(values);
}

QString StateStore::conversionNote(qsizetype keys) {
    return QStringLiteral("state file converted from the INI form of earlier versions to JSON, %1 keys kept").arg(keys);
}

StateStore::StateStore(std::filesystem::path file, std::shared_ptr<BackgroundFileWriter> writer)
    : file_(StoredFile::of(file, writer)), writer_(std::move(writer)) {}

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
    StoredFile::Held held = file_->current();
    if (held.form == StoredFile::Form::earlier) {
        writer_->changeRetried(file_->path, [file = file_] { return file->write(false); });
    }
    values_ = std::move(held.values);
    return *values_;
}

void StateStore::store(const QString& key, const std::optional<QVariant>& value) {
    values();
    apply(*values_, key, value);
    file_->ask(key, value);
    writer_->changeRetried(file_->path, [file = file_] { return file->write(true); });
}

}  // namespace nimbrel
