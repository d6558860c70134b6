#include "platform/dbus/DBusNameOwnerWatch.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QFileSystemWatcher>
#include <QStringList>

namespace nimbrel {

namespace {

// The bus itself answers these at once; one that has not within this is late.
constexpr DBusReadRetry::Schedule busQuestionSchedule{.first = std::chrono::seconds(5)};
// After the last change of a service folder, the bus is asked again this late, then once more the second
// time later.
constexpr std::chrono::milliseconds firstReask{500};
constexpr std::chrono::milliseconds secondReask{5000};

QDBusMessage busCall(const char* method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), QLatin1String(method));
}

// A colon-separated list of folders from the environment, or `fallback` where the variable is unset or empty.
QStringList environmentFolders(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

}  // namespace

DBusNameOwnerWatch::DBusNameOwnerWatch(std::shared_ptr<DesktopBus> bus, const QString& name, Startable startable,
                                       std::vector<std::filesystem::path> serviceFolders)
    : bus_(std::move(bus)),
      name_(name),
      startableAnswered_(startable == Startable::ignored),
      // A question that fails counts as answered: the name has no owner, or the last word on whether the
      // bus can start it stands (none at first); it is asked again all the same. One that is only late
      // answers nothing (a bus too busy to answer in time answers yet, and that answer is taken): the
      // service is never said to be missing for it.
      ownerQuestion_([this] { askOwner(); },
                     [this](const QDBusError& error) {
                         if (error.type() == QDBusError::Timeout) return;
                         telling([&] { owned_ = false; });
                         ownerAnswered();
                     },
                     busQuestionSchedule),
      startableQuestion_([this] { askStartable(); },
                         [this](const QDBusError& error) {
                             if (error.type() == QDBusError::Timeout) return;
                             telling([&] { startableAnswered_ = true; });
                         },
                         busQuestionSchedule) {
    settled_ = bus_->whenSettled([this, startable, folders = std::move(serviceFolders)](QDBusConnection connection) {
        follow(std::move(connection), startable, folders);
    });
}

void DBusNameOwnerWatch::follow(QDBusConnection bus, Startable startable,
                                const std::vector<std::filesystem::path>& folders) {
    watcher_ = new QDBusServiceWatcher(name_, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    // An owner change answers the question: an answer asked before it is out of date.
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                ownerQuestion_.forget();
                telling([&] { owned_ = !newOwner.isEmpty(); });
                ownerAnswered();
                ownerObservers_.notify(owned_);
            });
    ownerQuestion_.readNow();
    if (startable == Startable::counted) {
        reask_.setSingleShot(true);
        connect(&reask_, &QTimer::timeout, this, [this] {
            startableQuestion_.readNow();
            if (std::exchange(reaskAgain_, false)) reask_.start(secondReask - firstReask);
        });
        followServiceFolders(folders);
        startableQuestion_.readNow();
    }
}

std::vector<std::filesystem::path> DBusNameOwnerWatch::sessionServiceFolders() {
    QStringList bases;
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR"); !runtime.isEmpty()) bases << runtime;
    bases << environmentFolders("XDG_DATA_HOME", qEnvironmentVariable("HOME") + QStringLiteral("/.local/share"));
    bases << environmentFolders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    bases << QStringLiteral("/usr/share");
    std::vector<std::filesystem::path> folders;
    for (const QString& base : bases) {
        std::filesystem::path folder = std::filesystem::path(base.toStdString()) / "dbus-1" / "services";
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }
    return folders;
}

void DBusNameOwnerWatch::followServiceFolders(const std::vector<std::filesystem::path>& folders) {
    QStringList existing;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) existing << QString::fromStdString(folder.string());
    }
    if (existing.isEmpty()) return;
    serviceFiles_ = new QFileSystemWatcher(existing, this);
    connect(serviceFiles_, &QFileSystemWatcher::directoryChanged, this, [this] {
        reaskAgain_ = true;
        reask_.start(firstReask);
    });
}

template <typename Change>
void DBusNameOwnerWatch::telling(const Change& change) {
    const bool present = isPresent();
    const bool answered = hasAnswered();
    change();
    if (present != isPresent() || answered != hasAnswered()) presenceObservers_.notify();
}

void DBusNameOwnerWatch::whenAnswered(std::function<void()> then) {
    if (ownerAnswered_) {
        then();
        return;
    }
    waitingForAnswer_.push_back(std::move(then));
}

void DBusNameOwnerWatch::ownerAnswered() {
    if (!ownerAnswered_) telling([&] { ownerAnswered_ = true; });
    for (auto& then : std::exchange(waitingForAnswer_, {})) {
        then();
    }
}

void DBusNameOwnerWatch::askOwner() {
    QDBusMessage call = busCall("NameHasOwner");
    call << name_;
    ownerQuestion_.send(bus_->connection(), call, [this](const QDBusMessage& reply) {
        telling([&] { owned_ = reply.signature() == QLatin1String("b") && reply.arguments().constFirst().toBool(); });
        ownerAnswered();
    });
}

void DBusNameOwnerWatch::askStartable() {
    startableQuestion_.send(bus_->connection(), busCall("ListActivatableNames"), [this](const QDBusMessage& reply) {
        telling([&] {
            startable_ = reply.signature() == QLatin1String("as") &&
                         reply.arguments().constFirst().toStringList().contains(name_);
            startableAnswered_ = true;
        });
    });
}

std::function<std::string()> presenceBackendName(std::shared_ptr<const DBusNameOwnerWatch> service,
                                                 std::string backend) {
    return [service = std::move(service), backend = std::move(backend)] {
        return service->isPresent() ? backend : std::string("unavailable");
    };
}

}  // namespace nimbrel
