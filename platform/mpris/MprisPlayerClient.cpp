#include "platform/mpris/MprisPlayerClient.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include <QDBusVariant>

#include "platform/ArtworkByteLimit.h"
#include "platform/dbus/DBusProperties.h"
#include "platform/mpris/MprisPlayerProperties.h"

namespace nimbrel {

namespace {

using Player = MprisPlayerClient::Player;

// More than any desktop runs at once; the players past it by name are not asked.
constexpr std::size_t maximumCandidates = 8;

const QString streamingName = QLatin1String(MprisPlayerClient::streamingPlayerName);

// The player's properties, read from the name it answers under (and the owner of that name then).
struct Reading {
    QString name;
    QString owner;
    QVariantMap properties;
};
// Why a request got no reading or its call failed.
enum class Failure { playerGone, refused, failed };
using Choice = std::variant<Reading, Failure>;

bool standsFor(MediaProviderID player, const QString& name) {
    return (name == streamingName) == (player == MediaProviderID::spotify);
}

// The names a request may go to, in name order.
std::vector<QString> candidates(const Player& player) {
    std::vector<QString> names;
    for (const QString& name : player.bus->ownedNames()) {
        if (standsFor(player.id, name) && names.size() < maximumCandidates) {
            names.push_back(name);
        }
    }
    return names;
}

QDBusMessage playerCall(const QString& name, const QString& interface, const QString& method) {
    return QDBusMessage::createMethodCall(name, QLatin1String(MprisBus::objectPath), interface, method);
}

QDBusMessage propertiesCall(const QString& name, const QString& method) {
    QDBusMessage call = playerCall(name, QString::fromLatin1(dbusPropertiesInterface), method);
    call << QLatin1String(MprisBus::playerInterface);
    return call;
}

bool answered(const std::optional<QDBusMessage>& reply) {
    return reply && reply->type() == QDBusMessage::ReplyMessage;
}

// What an error says of the player: the bus refused, or the name lost its owner (asked of the bus, since
// a player that left while it was asked gets no answer of its own), or the player failed.
void judgeFailure(const Player& player, const QString& name, const QString& owner, const QDBusMessage& error,
                  const std::stop_token& token, std::function<void(Failure)> judged) {
    const QString errorName = error.errorName();
    if (errorName == QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")) {
        judged(Failure::refused);
        return;
    }
    if (errorName == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
        errorName == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        judged(Failure::playerGone);
        return;
    }
    QDBusMessage getOwner = MprisBus::busCall(QStringLiteral("GetNameOwner"));
    getOwner << name;
    player.bus->call(getOwner, token, [owner, judged = std::move(judged)](const std::optional<QDBusMessage>& reply) {
        if (!reply) {
            judged(Failure::failed);
            return;
        }
        const bool stayed = answered(reply) && reply->arguments().value(0).toString() == owner;
        judged(stayed ? Failure::failed : Failure::playerGone);
    });
}

// The answers of the candidates, gathered until the last one comes.
struct Gathering {
    std::vector<QString> names;
    std::vector<QString> owners;
    std::vector<std::optional<QDBusMessage>> replies;
    std::size_t unanswered = 0;
};

// Takes the first candidate that plays, else the first that answered, else the first one's failure.
void pick(const Player& player, const Gathering& gathering, const std::stop_token& token,
          std::function<void(Choice)> chosen) {
    std::optional<Reading> reading;
    for (std::size_t index = 0; index < gathering.replies.size(); ++index) {
        const auto& reply = gathering.replies[index];
        if (!reply) {
            chosen(Failure::failed);
            return;
        }
        if (!answered(reply)) {
            continue;
        }
        QVariantMap properties = MprisPlayerProperties::fromReply(reply->arguments().value(0));
        const bool playing = MprisPlayerProperties::isPlaying(properties);
        if (playing || !reading) {
            reading = Reading{gathering.names[index], gathering.owners[index], std::move(properties)};
        }
        if (playing) {
            break;
        }
    }
    if (reading) {
        chosen(std::move(*reading));
        return;
    }
    judgeFailure(player, gathering.names.front(), gathering.owners.front(), *gathering.replies.front(), token,
                 [chosen = std::move(chosen)](Failure failure) { chosen(failure); });
}

// Reads the properties of every candidate at once and hands `chosen` the one the player stands for.
void choose(Player player, const std::stop_token& token, std::function<void(Choice)> chosen) {
    MprisBus& bus = *player.bus;
    bus.whenNamesKnown([player = std::move(player), token, chosen = std::move(chosen)]() mutable {
        const std::vector<QString> names = candidates(player);
        if (names.empty()) {
            chosen(Failure::playerGone);
            return;
        }
        auto gathering = std::make_shared<Gathering>();
        gathering->names = names;
        for (const QString& name : names) {
            gathering->owners.push_back(player.bus->owner(name).value_or(QString()));
        }
        gathering->replies.resize(names.size());
        gathering->unanswered = names.size();
        auto shared = std::make_shared<std::function<void(Choice)>>(std::move(chosen));
        for (std::size_t index = 0; index < names.size(); ++index) {
            player.bus->call(propertiesCall(names[index], QStringLiteral("GetAll")), token,
                             [player, token, gathering, shared, index](std::optional<QDBusMessage> reply) {
                                 gathering->replies[index] = std::move(reply);
                                 if (--gathering->unanswered == 0) {
                                     pick(player, *gathering, token, std::move(*shared));
                                 }
                             });
        }
    });
}

// Asks the process of `reading` once for its own name and its desktop entry, keeping them only for the
// processes that still own one of the player's names.
void learnIdentity(const Player& player, const Reading& reading) {
    MprisPlayerClient::Identities& known = *player.identities;
    known.lastOwner = reading.owner;
    if (reading.owner.isEmpty() || known.byOwner.contains(reading.owner) ||
        known.desktopEntryByOwner.contains(reading.owner)) {
        return;
    }
    const std::vector<QString> names = candidates(player);
    const auto gone = [&](const auto& entry) {
        return std::none_of(names.begin(), names.end(),
                            [&](const QString& name) { return player.bus->owner(name) == entry.first; });
    };
    std::erase_if(known.byOwner, gone);
    std::erase_if(known.desktopEntryByOwner, gone);
    using Learned = std::map<QString, std::string> MprisPlayerClient::Identities::*;
    using Reader = std::optional<std::string> (*)(const QVariant&);
    const std::pair<const char*, std::pair<Learned, Reader>> properties[] = {
        {"Identity", {&MprisPlayerClient::Identities::byOwner, &MprisPlayerProperties::identity}},
        {"DesktopEntry", {&MprisPlayerClient::Identities::desktopEntryByOwner, &MprisPlayerProperties::desktopEntry}}};
    for (const auto& [property, into] : properties) {
        QDBusMessage get =
            playerCall(reading.name, QString::fromLatin1(dbusPropertiesInterface), QStringLiteral("Get"));
        get << QStringLiteral("org.mpris.MediaPlayer2") << QString::fromLatin1(property);
        player.bus->call(get, std::stop_token(),
                         [identities = std::weak_ptr(player.identities), owner = reading.owner,
                          into = into](const std::optional<QDBusMessage>& reply) {
                             const auto learned = identities.lock();
                             if (!learned || !answered(reply) || reply->arguments().isEmpty()) {
                                 return;
                             }
                             if (auto value = into.second(reply->arguments().constFirst())) {
                                 ((*learned).*into.first)[owner] = std::move(*value);
                             }
                         });
    }
}

MediaActionResult actionResult(Failure failure) {
    switch (failure) {
    case Failure::playerGone:
        return MediaActionResult::notRunning;
    case Failure::refused:
        return MediaActionResult::automationDenied;
    case Failure::failed:
        break;
    }
    return MediaActionResult::failed;
}

// The call that carries out `action` on the chosen player; none when the player cannot do it.
std::optional<QDBusMessage> command(const MediaAction& action, const Reading& reading) {
    const QString player = QLatin1String(MprisBus::playerInterface);
    switch (action.kind()) {
    case MediaAction::Case::playPause:
        return playerCall(reading.name, player, QStringLiteral("PlayPause"));
    case MediaAction::Case::nextTrack:
        return playerCall(reading.name, player, QStringLiteral("Next"));
    case MediaAction::Case::previousTrack:
        return playerCall(reading.name, player, QStringLiteral("Previous"));
    case MediaAction::Case::setShuffle: {
        if (!MprisPlayerProperties::hasShuffle(reading.properties)) {
            return std::nullopt;
        }
        QDBusMessage set = propertiesCall(reading.name, QStringLiteral("Set"));
        set << QStringLiteral("Shuffle") << QVariant::fromValue(QDBusVariant(action.flag()));
        return set;
    }
    case MediaAction::Case::seek: {
        const std::optional<qlonglong> target = MprisPlayerProperties::seekTargetMicroseconds(action.seconds());
        if (!target) {
            return std::nullopt;
        }
        if (const auto track = MprisPlayerProperties::trackPath(reading.properties)) {
            QDBusMessage setPosition = playerCall(reading.name, player, QStringLiteral("SetPosition"));
            setPosition << QVariant::fromValue(*track) << *target;
            return setPosition;
        }
        QDBusMessage seek = playerCall(reading.name, player, QStringLiteral("Seek"));
        seek << *target - MprisPlayerProperties::positionMicroseconds(reading.properties);
        return seek;
    }
    case MediaAction::Case::openApp:
        return playerCall(reading.name, QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"));
    case MediaAction::Case::setFavorite:
        break;
    }
    return std::nullopt;
}

void runCommand(const Player& player, const MediaAction& action, const Reading& reading, const std::stop_token& token,
                MprisPlayerClient::Completion<MediaActionResult> done) {
    const std::optional<QDBusMessage> call = command(action, reading);
    if (!call) {
        done(MediaActionResult::failed);
        return;
    }
    if (action.kind() == MediaAction::Case::openApp) {
        // The player comes forward in its own time; nobody waits for it.
        player.bus->send(*call);
        done(MediaActionResult::success);
        return;
    }
    player.bus->call(*call, token,
                     [player, reading, token, done = std::move(done)](const std::optional<QDBusMessage>& reply) {
                         if (!reply) {
                             done(MediaActionResult::failed);
                         } else if (answered(reply)) {
                             done(MediaActionResult::success);
                         } else {
                             judgeFailure(player, reading.name, reading.owner, *reply, token,
                                          [done](Failure failure) { done(actionResult(failure)); });
                         }
                     });
}

}  // namespace

MprisPlayerClient::MprisPlayerClient(std::shared_ptr<MprisBus> bus, MediaProviderID player,
                                     std::shared_ptr<FileSystemClient> files)
    : player_{std::move(bus), std::move(files), player, std::make_shared<Identities>()} {}

bool MprisPlayerClient::isRunning() const {
    return !candidates(player_).empty();
}

bool MprisPlayerClient::isInstalled() const {
    if (isRunning()) {
        return true;
    }
    const std::vector<QString> startable = player_.bus->activatableNames();
    return std::any_of(startable.begin(), startable.end(),
                       [this](const QString& name) { return standsFor(player_.id, name); });
}

// What `learned` holds for the process a snapshot was last read from, else for another running process
// of the player.
std::optional<std::string> MprisPlayerClient::known(const std::map<QString, std::string>& learned) const {
    std::optional<std::string> running;
    for (const QString& name : candidates(player_)) {
        const std::optional<QString> owner = player_.bus->owner(name);
        const auto found = owner ? learned.find(*owner) : learned.end();
        if (found == learned.end()) {
            continue;
        }
        if (*owner == player_.identities->lastOwner) {
            return found->second;
        }
        if (!running) {
            running = found->second;
        }
    }
    return running;
}

std::optional<std::string> MprisPlayerClient::identity() const {
    return known(player_.identities->byOwner);
}

std::optional<std::string> MprisPlayerClient::desktopEntry() const {
    return known(player_.identities->desktopEntryByOwner);
}

void MprisPlayerClient::fetchSnapshot(const std::stop_token& token, Completion<MediaFetchResult> done) const {
    const MediaContent::Provider provider =
        player_.id == MediaProviderID::spotify ? MediaContent::Provider::spotify : MediaContent::Provider::otherPlayers;
    choose(player_, token, [player = player_, provider, done = std::move(done)](const Choice& choice) {
        if (const auto* reading = std::get_if<Reading>(&choice)) {
            learnIdentity(player, *reading);
            done(MprisPlayerProperties::fetchResult(reading->properties, provider));
            return;
        }
        switch (std::get<Failure>(choice)) {
        case Failure::playerGone:
            done(MediaFetchResult::notRunning());
            return;
        case Failure::refused:
            done(MediaFetchResult::automationDenied());
            return;
        case Failure::failed:
            done(MediaFetchResult::failed());
            return;
        }
    });
}

void MprisPlayerClient::perform(const MediaAction& action, const std::stop_token& token,
                                Completion<MediaActionResult> done) const {
    if (action.kind() == MediaAction::Case::openApp && !isRunning()) {
        const std::vector<QString> startable = player_.bus->activatableNames();
        const auto found = std::find_if(startable.begin(), startable.end(),
                                        [this](const QString& name) { return standsFor(player_.id, name); });
        if (found == startable.end()) {
            done(MediaActionResult::failed);
            return;
        }
        QDBusMessage start = MprisBus::busCall(QStringLiteral("StartServiceByName"));
        start << *found << 0U;
        player_.bus->send(start);
        done(MediaActionResult::success);
        return;
    }
    choose(player_, token, [player = player_, action, token, done = std::move(done)](const Choice& choice) {
        if (const auto* reading = std::get_if<Reading>(&choice)) {
            runCommand(player, action, *reading, token, done);
        } else {
            done(actionResult(std::get<Failure>(choice)));
        }
    });
}

void MprisPlayerClient::fetchArtworkData(const std::stop_token& token,
                                         Completion<std::optional<std::string>> done) const {
    choose(player_, token, [files = player_.files, done = std::move(done)](const Choice& choice) {
        const auto* reading = std::get_if<Reading>(&choice);
        const std::optional<std::string> file = reading ? MprisPlayerProperties::artworkFile(reading->properties)
                                                        : std::nullopt;
        if (!file) {
            done(std::nullopt);
            return;
        }
        FileSystemClient::ReadResult read = files->read(*file, maximumArtworkByteCount);
        const bool readWhole = read.status == FileSystemClient::ReadResult::Status::read && !read.bytes.empty();
        done(readWhole ? std::optional(std::move(read.bytes)) : std::nullopt);
    });
}

Subscription MprisPlayerClient::addChangeObserver(std::function<void()> observer) const {
    return player_.bus->addChangeObserver([player = player_.id, observer = std::move(observer)](const QString& name) {
        if (standsFor(player, name)) {
            observer();
        }
    });
}

}  // namespace nimbrel
