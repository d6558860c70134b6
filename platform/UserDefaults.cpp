/*
 * Keeps settings in memory and mirrors them to a JSON file. Reads are answered from a map loaded
 * on first use; a change is applied to that map at once and then posted to one writing thread
 * shared by all stores. There the file is read again, the single change is applied to what it
 * holds, and the result is written atomically. The map belongs to the calling side, and the
 * writing thread works only from the file and the posted key and value.
 */
#include "platform/UserDefaults.h"

#include <QStandardPaths>

#include "core/json/UntrustedJSON.h"
#include "platform/AppLogger.h"
#include "platform/LocalFileSystemClient.h"
#include "platform/SerialThreadExecutor.h"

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
        // Numbers of each kind are stored as doubles, so an int 3 reads back from the file as the
        // double 3.0, and whole numbers beyond 2^53 may be rounded.
        return nlohmann::json(value.toDouble());
    case QMetaType::QString:
        return nlohmann::json(value.toString().toStdString());
    case QMetaType::QByteArray:
        return nlohmann::json{{bytesKey, value.toByteArray().toBase64().toStdString()}};
    default:
        // A type with no form in the file gives nothing, and encodedValues then leaves its key
        // out.
        return std::nullopt;
    }
}

QVariant decodedValue(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // Only an object with exactly this one string member counts as bytes: {"bytes": "AQI="} gives
    // the two bytes 1 and 2. Any other object, or broken base64, gives an invalid QVariant, which
    // decodedValues skips.
    if (value.is_object() && value.size() == 1 && value.contains(bytesKey) && value[bytesKey].is_string()) {
        const auto decoded = QByteArray::fromBase64Encoding(
            QByteArray::fromStdString(value[bytesKey].get<std::string>()), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) return *decoded;
    }
    return {};
}

QVariantMap decodedValues(const std::string& bytes) {
    QVariantMap values;
    const auto document = parseUntrustedJSON(bytes);
    if (!document || !document->is_object()) return values;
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
    // Invalid UTF-8 in a string is replaced; the default handler would throw while dumping.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void apply(QVariantMap& values, const QString& key, const std::optional<QVariant>& value) {
    if (value) {
        values.insert(key, *value);
    } else {
        values.remove(key);
    }
}

// The thread that writes the changes of every store, one after another.
SerialThreadExecutor& writingThread() {
    static SerialThreadExecutor thread;
    return thread;
}

}  // namespace

UserDefaults::UserDefaults()
    : UserDefaults(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/Nimbrel/defaults.conf")) {}

UserDefaults::UserDefaults(const QString& file)
    : UserDefaults(std::filesystem::path(file.toStdString()), std::make_shared<LocalFileSystemClient>()) {}

UserDefaults::UserDefaults(std::filesystem::path file, std::shared_ptr<FileSystemClient> files)
    : file_(std::move(file)), files_(std::move(files)) {}

UserDefaults::~UserDefaults() {
    // Posted writes hold a plain pointer to this store, so they must have run before its members
    // go.
    waitUntilWritten();
}

QVariant UserDefaults::value(const QString& key) const {
    return values().value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    store(key, value);
}

void UserDefaults::remove(const QString& key) {
    store(key, std::nullopt);
}

void UserDefaults::waitUntilWritten() {
    writingThread().waitUntilIdle();
}

const QVariantMap& UserDefaults::values() const {
    if (!values_) {
        // Changes still queued, perhaps from another store on the same file, reach the file before
        // it is read.
        waitUntilWritten();
        // After a failed read the store starts empty and is not loaded again, so this run sees
        // only its own changes.
        values_ = readFile().value_or(QVariantMap{});
    }
    return *values_;
}

void UserDefaults::store(const QString& key, const std::optional<QVariant>& value) {
    // Loads the map before the change is applied; otherwise values_ could still be empty when it
    // is dereferenced.
    values();
    apply(*values_, key, value);
    writingThread().post([this, key, value] { write(key, value); });
}

void UserDefaults::write(const QString& key, const std::optional<QVariant>& value) const {
    // Reads the file afresh instead of writing the map out, so keys that others have changed since
    // the load are kept.
    auto current = readFile();
    // An unreadable file is not replaced, since writing now would leave this one change in place
    // of all its contents.
    if (!current) return;
    apply(*current, key, value);
    std::error_code ignored;
    // The error is ignored here because a missing directory shows up as a failed write just below.
    std::filesystem::create_directories(file_.parent_path(), ignored);
    if (!files_->writeAtomically(file_, encodedValues(*current))) {
        reportOnce("user defaults could not be written; changes kept for this run");
    }
}

std::optional<QVariantMap> UserDefaults::readFile() const {
    const auto file = files_->read(file_, maximumFileSize);
    switch (file.status) {
    case FileSystemClient::ReadResult::Status::missing:
        // A file that does not exist yet is an empty store, not a failure, so the first write can
        // create it.
        return QVariantMap{};
    case FileSystemClient::ReadResult::Status::failed:
        reportOnce("user defaults file could not be read; left in place, values kept for this run");
        return std::nullopt;
    case FileSystemClient::ReadResult::Status::read:
        break;
    }
    return decodedValues(file.bytes);
}

void UserDefaults::reportOnce(const char* message) const {
    // The exchange lets one caller through even when the calling and the writing thread fail
    // together; the read and write messages share this one report per store.
    if (reported_.exchange(true)) return;
    AppLogger::persistence().error(QString::fromLatin1(message));
}

}  // namespace nimbrel
