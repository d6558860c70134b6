/*
 * Presents one media player, made up of one or more bus names, as something to read, steer and
 * start. fetchSnapshot(), perform() and fetchArtworkData() go through choose(), which asks the
 * candidates for their properties and has pick() settle on one Reading; call errors pass through
 * judgeFailure() and become a result of the request. Each snapshot also feeds learnIdentity(),
 * which fills the shared Identities and the state store; presence(), identity() and the start of a
 * player that is not running draw on these. Request callbacks hold a copy of Player or parts of it
 * rather than the client, so a request can outlive it.
 */
#include "platform/mpris/MprisPlayerClient.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include <QDBusVariant>

#include "core/media/ArtworkByteLimit.h"
#include "platform/dbus/DBusProperties.h"
#include "platform/mpris/MprisPlayerProperties.h"
#include "platform/unix/HeapReturnPolicy.h"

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
    // Both sides are yes-or-no, so they agree in two cases: the streaming player's name for the
    // spotify client, and any other player name for a client of another ID.
    return (name == streamingName) == (player == MediaProviderID::spotify);
}

// The names a request may go to, in name order.
std::vector<QString> candidates(const Player& player) {
    std::vector<QString> names;
    for (const QString& name : player.bus->ownedNames()) {
        // ownedNames() is sorted, so the first eight that fit are kept and a ninth is passed over;
        // isRunning() and the requests use this same set.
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

// An error is a message too, so a reply that is present need not be an answer; no reply at all
// means the call was cancelled.
bool answered(const std::optional<QDBusMessage>& reply) {
    return reply && reply->type() == QDBusMessage::ReplyMessage;
}

// What an error says of the player: the bus refused, or the name lost its owner (asked of the bus, since
// a player that left while it was asked gets no answer of its own), or the player failed.
void judgeFailure(const Player& player, const QString& name, const QString& owner, const QDBusMessage& error,
                  const std::stop_token& token, std::function<void(Failure)> judged) {
    const QString errorName = error.errorName();
    // The error names tested here and below settle the matter without another call; others, such
    // as a time-out, do not tell a hanging player from one that left.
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
        // The owner must be the same process as when it was asked. If ":1.5" was asked and ":1.9"
        // owns the name now, the asked one is gone; so it is when the bus answers with an error,
        // as it does for a name without an owner.
        const bool stayed = answered(reply) && reply->arguments().value(0).toString() == owner;
        judged(stayed ? Failure::failed : Failure::playerGone);
    });
}

// A candidate's answer: what is kept of its properties, read as the reply came so that the reply goes
// at once, or the error it gave.
using Answer = std::variant<QVariantMap, QDBusMessage>;

// The answers of the candidates, gathered until the last one comes; none where a call was cancelled.
struct Gathering {
    // The three lists run in step: index 0 in each belongs to the first candidate.
    std::vector<QString> names;
    std::vector<QString> owners;
    std::vector<std::optional<Answer>> answers;
    std::size_t unanswered = 0;
};

// Takes the first candidate that plays, else the first that answered, else the first one's failure.
void pick(const Player& player, Gathering& gathering, const std::stop_token& token,
          std::function<void(Choice)> chosen) {
    std::optional<Reading> reading;
    for (std::size_t index = 0; index < gathering.answers.size(); ++index) {
        auto& answer = gathering.answers[index];
        // Only a cancelled call leaves a gap. It ends the pick as failed, unless a playing
        // candidate was found before it.
        if (!answer) {
            chosen(Failure::failed);
            return;
        }
        auto* const properties = std::get_if<QVariantMap>(&*answer);
        if (properties == nullptr) {
            continue;
        }
        const bool playing = MprisPlayerProperties::isPlaying(*properties);
        // With the answers paused, error, playing, index 0 is kept first and index 2 replaces it;
        // with paused, paused, index 0 stays.
        if (playing || !reading) {
            reading = Reading{gathering.names[index], gathering.owners[index], std::move(*properties)};
        }
        if (playing) {
            break;
        }
    }
    if (reading) {
        chosen(std::move(*reading));
        return;
    }
    // Here each answer is an error: a gap would have returned above, and properties would have
    // made a reading. So both the optional and the variant can be opened without a check.
    judgeFailure(player, gathering.names.front(), gathering.owners.front(),
                 std::get<QDBusMessage>(*gathering.answers.front()), token,
                 [chosen = std::move(chosen)](Failure failure) { chosen(failure); });
}

// Reads the properties of every candidate at once and hands `chosen` the one the player stands for.
void choose(Player player, const std::stop_token& token, std::function<void(Choice)> chosen) {
    MprisBus& bus = *player.bus;
    // While the names are being learned the work waits in the bus, and the candidates are read
    // when it runs; read at once, a player already there could look gone.
    bus.whenNamesKnown([player = std::move(player), token, chosen = std::move(chosen)]() mutable {
        const std::vector<QString> names = candidates(player);
        if (names.empty()) {
            chosen(Failure::playerGone);
            return;
        }
        auto gathering = std::make_shared<Gathering>();
        gathering->names = names;
        for (const QString& name : names) {
            // Noted before the calls, so that judgeFailure() can later tell whether the same
            // process still owns the name.
            gathering->owners.push_back(player.bus->owner(name).value_or(QString()));
        }
        gathering->answers.resize(names.size());
        // Set in full before the first call: with a stopped token each call is answered inside the
        // loop, and a count raised step by step would reach 0 too early.
        gathering->unanswered = names.size();
        auto shared = std::make_shared<std::function<void(Choice)>>(std::move(chosen));
        for (std::size_t index = 0; index < names.size(); ++index) {
            player.bus->call(propertiesCall(names[index], QStringLiteral("GetAll")), token,
                             [player, token, gathering, shared, index](const std::optional<QDBusMessage>& reply) {
                                 if (answered(reply)) {
                                     MprisPlayerProperties::KeptProperties kept =
                                         MprisPlayerProperties::fromReply(reply->arguments().value(0));
                                     if (kept.fromLargeReply) {
                                         HeapReturnPolicy::returnFreePages();
                                     }
                                     gathering->answers[index] = std::move(kept.properties);
                                 } else if (reply) {
                                     gathering->answers[index] = *reply;
                                 }
                                 if (--gathering->unanswered == 0) {
                                     pick(player, *gathering, token, std::move(*shared));
                                 }
                             });
        }
    });
}

// Forgets what was learned of the processes that own none of the player's names any longer.
void forgetDeparted(const Player& player) {
    MprisPlayerClient::Identities& known = *player.identities;
    const std::vector<QString> names = candidates(player);
    const auto departed = [&](const QString& owner) {
        // A process that gave up one name but still owns another counts as there: with names "a"
        // and "b" of ":1.5", losing "a" forgets nothing.
        return std::none_of(names.begin(), names.end(),
                            [&](const QString& name) { return player.bus->owner(name) == owner; });
    };
    const auto ofDeparted = [&](const auto& learned) { return departed(learned.first); };
    std::erase_if(known.byOwner, ofDeparted);
    std::erase_if(known.desktopEntryByOwner, ofDeparted);
    std::erase_if(known.asked, departed);
}

// Asks the process of `reading` for a property of the root interface and hands `learned` what `read`
// makes of the answer, while the client is there.
template <typename Learned>
void askRoot(const Player& player, const Reading& reading, const char* property,
             std::optional<std::string> (*read)(const QVariant&), Learned learned) {
    QDBusMessage get = playerCall(reading.name, QString::fromLatin1(dbusPropertiesInterface), QStringLiteral("Get"));
    get << QStringLiteral("org.mpris.MediaPlayer2") << QString::fromLatin1(property);
    // The empty token means this question goes on when the request that raised it is cancelled;
    // the answer serves later calls.
    player.bus->call(get, std::stop_token(),
                     [identities = std::weak_ptr(player.identities), read,
                      learned = std::move(learned)](const std::optional<QDBusMessage>& reply) {
                         // The weak pointer does not prolong the life of the learned data: once
                         // the client and its requests have let go of it, the answer is dropped.
                         const auto known = identities.lock();
                         if (!known || !answered(reply) || reply->arguments().isEmpty()) {
                             return;
                         }
                         if (auto value = read(reply->arguments().constFirst())) {
                             learned(*known, std::move(*value));
                         }
                     });
}

void keep(StateStore& memory, const QString& key, const QString& value) {
    if (memory.value(key) != value) {
        memory.setValue(key, value);
    }
}

// Keeps the player read last: the name it answered under and the entry it named (empty: none, or none yet).
void rememberLastPlayer(const std::weak_ptr<StateStore>& memory, MediaProviderID player, const QString& name,
                        const std::string& entry) {
    if (const auto store = memory.lock()) {
        // Both keys are written together, an empty entry included, so the entry of an earlier
        // player does not stay beside the new name.
        keep(*store, MprisPlayerClient::lastBusNameKey(player), name);
        keep(*store, MprisPlayerClient::lastDesktopEntryKey(player), QString::fromStdString(entry));
    }
}

// Remembers the process of `reading` as the player read last, and asks it once for its own name and its
// desktop entry, keeping them only for the processes that still own one of the player's names.
void learnIdentity(const Player& player, const Reading& reading) {
    MprisPlayerClient::Identities& known = *player.identities;
    if (reading.owner.isEmpty()) {
        return;
    }
    // True only when another process was read than last time. If two players take turns, the entry
    // may already be learned and goes out at once; otherwise it is empty until the DesktopEntry
    // answer below fills it in.
    if (std::exchange(known.lastOwner, reading.owner) != reading.owner) {
        const auto entry = known.desktopEntryByOwner.find(reading.owner);
        rememberLastPlayer(player.memory, player.id, reading.name,
                           entry != known.desktopEntryByOwner.end() ? entry->second : std::string());
    }
    // insert() tells in one step whether this owner is new, so a process is not asked again at
    // each snapshot.
    if (!known.asked.insert(reading.owner).second) {
        return;
    }
    forgetDeparted(player);
    askRoot(player, reading, "Identity", &MprisPlayerProperties::identity,
            [owner = reading.owner](MprisPlayerClient::Identities& identities, std::string name) {
                identities.byOwner[owner] = std::move(name);
            });
    askRoot(player, reading, "DesktopEntry", &MprisPlayerProperties::desktopEntry,
            [owner = reading.owner, name = reading.name, memory = std::weak_ptr(player.memory), id = player.id](
                MprisPlayerClient::Identities& identities, std::string entry) {
                // Another process may have been read since. Writing then would pair its bus name
                // with this one's entry, so only the map below takes the value, ready for a return
                // to this process.
                if (identities.lastOwner == owner) {
                    rememberLastPlayer(memory, id, name, entry);
                }
                identities.desktopEntryByOwner[owner] = std::move(entry);
            });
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
        // Set takes its value as a D-Bus variant, so the flag is wrapped; a bare bool would be
        // sent under another signature.
        set << QStringLiteral("Shuffle") << QVariant::fromValue(QDBusVariant(action.flag()));
        return set;
    }
    case MediaAction::Case::seek: {
        const std::optional<qlonglong> target = MprisPlayerProperties::seekTargetMicroseconds(action.seconds());
        if (!target) {
            return std::nullopt;
        }
        // With a track path the target goes out as an absolute position. SetPosition names the
        // track, and by the MPRIS rules a player ignores it when that track is no longer current.
        if (const auto track = MprisPlayerProperties::trackPath(reading.properties)) {
            QDBusMessage setPosition = playerCall(reading.name, player, QStringLiteral("SetPosition"));
            setPosition << QVariant::fromValue(*track) << *target;
            return setPosition;
        }
        QDBusMessage seek = playerCall(reading.name, player, QStringLiteral("Seek"));
        // Seek moves relative to the current position: with a target of 90000000 and 60000000
        // read, the offset is 30000000, and with a target of 20000000 it is -40000000.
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

// player_ has to be initialised before departures_, whose observer is added through player_.bus.
// The observer hears every kind of change; only a name without an owner clears learned data here,
// and a name that passes straight to another process is dealt with when learnIdentity() meets that
// process.
MprisPlayerClient::MprisPlayerClient(std::shared_ptr<MprisBus> bus, MediaProviderID player,
                                     std::shared_ptr<FileSystemClient> files,
                                     std::shared_ptr<WorkspaceClient> workspace, std::shared_ptr<StateStore> memory)
    : player_{std::move(bus),       std::move(files), player, std::make_shared<Identities>(),
              std::move(workspace), std::move(memory)},
      departures_(player_.bus->addChangeObserver([this](const QString& name) {
          if (standsFor(player_.id, name) && !player_.bus->owner(name)) {
              forgetDeparted(player_);
          }
      })) {}

bool MprisPlayerClient::isRunning() const {
    return !candidates(player_).empty();
}

QString MprisPlayerClient::lastBusNameKey(MediaProviderID player) {
    // The two kinds have keys of their own so that one client does not overwrite the other's last
    // player. Changed strings would no longer find what earlier runs stored.
    return player == MediaProviderID::spotify ? QStringLiteral("MediaPlayers.Spotify.LastBusName")
                                              : QStringLiteral("MediaPlayers.OtherPlayers.LastBusName");
}

QString MprisPlayerClient::lastDesktopEntryKey(MediaProviderID player) {
    return player == MediaProviderID::spotify ? QStringLiteral("MediaPlayers.Spotify.LastDesktopEntry")
                                              : QStringLiteral("MediaPlayers.OtherPlayers.LastDesktopEntry");
}

bool MprisPlayerClient::lastPlayerKnown() const {
    return player_.memory->value(lastBusNameKey(player_.id)).isValid() ||
           player_.memory->value(lastDesktopEntryKey(player_.id)).isValid();
}

// The state file is outside input too: the name it holds is only compared with the bus's own names.
std::optional<QString> MprisPlayerClient::startableName() const {
    const QVariant last = player_.memory->value(lastBusNameKey(player_.id));
    const bool known = lastPlayerKnown();
    for (const QString& name : player_.bus->activatableNames()) {
        // With a remembered player only its own name will do, and a stored value that is no string
        // matches nothing. With nothing stored, the first activatable name of this client's kind
        // is taken.
        if (known ? last.typeId() == QMetaType::QString && name == last.toString() : standsFor(player_.id, name)) {
            return name;
        }
    }
    return std::nullopt;
}

// What the state file holds counts only as a well-formed entry.
std::optional<std::string> MprisPlayerClient::launchableEntry() const {
    std::optional<std::string> entry =
        MprisPlayerProperties::desktopEntry(player_.memory->value(lastDesktopEntryKey(player_.id)));
    // Both tests must hold, the form of the entry and the workspace's word that it is a media
    // application, since perform() opens what this returns.
    return entry && player_.workspace->isMediaApplication(*entry) ? entry : std::nullopt;
}

MediaPlayerPresence MprisPlayerClient::presence() const {
    // Asked first, since one owned name settles it even while other answers are still open.
    if (isRunning()) {
        return MediaPlayerPresence::running;
    }
    // Before the learning is done a missing name proves nothing, so neither startable nor
    // notRunning may be said yet.
    if (player_.bus->isLearning()) {
        return MediaPlayerPresence::unread;
    }
    // Comes before the test for following, as a remembered desktop entry can be launched without
    // the bus; activatable names are there only while it is followed.
    if (startableName() || launchableEntry()) {
        return MediaPlayerPresence::startable;
    }
    if (!player_.bus->isFollowing()) {
        return MediaPlayerPresence::unread;
    }
    // The names are known and none fits: a remembered player is then not running, while with
    // nothing stored there is no player to speak of.
    return lastPlayerKnown() ? MediaPlayerPresence::notRunning : MediaPlayerPresence::unknown;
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
        // With ":1.5" and ":1.9" both learned and ":1.9" read last, the value of ":1.5" is at most
        // set aside as a fallback and that of ":1.9" is returned, whatever the order of their
        // names.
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
            // Done before `done`, so that lastOwner already names this process when the receiver
            // asks for identity() or desktopEntry().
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
    // A player that is not running has no name for choose() to ask and would end as notRunning, so
    // it is started here instead.
    if (action.kind() == MediaAction::Case::openApp && !isRunning()) {
        if (const std::optional<QString> name = startableName()) {
            QDBusMessage start = MprisBus::busCall(QStringLiteral("StartServiceByName"));
            // The second argument is the call's flags, an unsigned 32-bit number on the bus; a
            // plain 0 would be sent as a signed one.
            start << *name << 0U;
            player_.bus->send(start);
        } else if (const std::optional<std::string> entry = launchableEntry()) {
            player_.workspace->openApplication(*entry);
        } else {
            done(MediaActionResult::failed);
            return;
        }
        // Says that the start was asked for, not that the player has come up.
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
    // The properties are read again, so the artwork is that of the player chosen now, which may
    // differ from the one in an earlier snapshot.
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
        // The bus reports every player's name to each observer; this passes on only the client's
        // own kind. The ID is captured by value, not the client.
        if (standsFor(player, name)) {
            observer();
        }
    });
}

}  // namespace nimbrel
