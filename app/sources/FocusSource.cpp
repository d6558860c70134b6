/*
 * Works out which Focus is on and turns the answer into the hub's Focus field and a stream of
 * events. File signals and status changes post a call to reevaluate, the poll calls it directly;
 * it picks a backend and passes on to reevaluateLegacy or reevaluatePublicStatus. Each of these
 * updates the hub and compares the state with the one last seen to decide on an event. They can
 * also call back into reevaluate: a failed store read sets legacyReadFailed_, which moves the
 * choice to the public status, and a readable store clears it again.
 */
#include "app/sources/FocusSource.h"

#include <system_error>
#include <utility>

#include <QFileSystemWatcher>
#include <QString>

namespace nimbrel {

namespace {

using Kind = FocusContent::Kind;
using Phase = SystemSourcePhase;

// emit chooses between the two by isActive, so the end of a Focus is shown for less time than its
// start.
constexpr Duration activePeek = Duration::milliseconds(2500);
constexpr Duration inactivePeek = Duration::milliseconds(1600);
constexpr Duration focusStaleAfter = Duration::seconds(30);
constexpr const char* focusSemanticKey = "focus.state";

// Names are the English texts the views look up in the string table.
struct KindPresentation {
    const char* name;
    const char* symbolName;
};

KindPresentation presentation(Kind kind) {
    switch (kind) {
    case Kind::doNotDisturb:
        return {"Do Not Disturb", "moon.fill"};
    case Kind::sleep:
        return {"Sleep", "bed.double.fill"};
    case Kind::work:
        return {"Work", "briefcase.fill"};
    case Kind::personal:
        return {"Personal", "person.crop.circle.fill"};
    case Kind::driving:
        return {"Driving", "car.fill"};
    case Kind::fitness:
        return {"Fitness", "figure.run"};
    case Kind::mindfulness:
        return {"Mindfulness", "brain.head.profile"};
    case Kind::gaming:
        return {"Gaming", "gamecontroller.fill"};
    case Kind::reading:
        return {"Reading", "book.fill"};
    case Kind::reduceInterruptions:
        return {"Reduce Interruptions", "moon.circle.fill"};
    case Kind::custom:
        break;
    }
    // Reached by a custom mode; content() falls back to these two where the mode brings no name or
    // symbol of its own.
    return {"Focus", "moon.fill"};
}

// Announces the end of a Focus read from the store. The kind is fixed and does not tell which mode
// went off.
const FocusContent focusOff{.kind = Kind::doNotDisturb, .name = "Focus Off", .symbolName = "moon", .isActive = false};

// The caller passes the list of files still watched, because QFileSystemWatcher drops a file once
// it is renamed or removed.
void addIfMissing(QFileSystemWatcher& watch, const std::filesystem::path& path, const QStringList& watched) {
    const QString name = QString::fromStdString(path.string());
    if (!watched.contains(name)) {
        watch.addPath(name);
    }
}

}  // namespace

std::shared_ptr<FocusSource> FocusSource::create(TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                                                 std::shared_ptr<FileSystemClient> files,
                                                 std::shared_ptr<FocusStatusClient> status,
                                                 const std::optional<FocusStoreLocation>& store,
                                                 Executor& mainExecutor) {
    return std::make_shared<FocusSource>(Passkey(), clock, std::move(hub), std::move(files), std::move(status), store,
                                         mainExecutor);
}

FocusSource::FocusSource(Passkey, TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                         std::shared_ptr<FileSystemClient> files, std::shared_ptr<FocusStatusClient> status,
                         const std::optional<FocusStoreLocation>& store, Executor& mainExecutor)
    : clock_(clock),
      hub_(std::move(hub)),
      files_(std::move(files)),
      status_(std::move(status)),
      store_(store),
      mainExecutor_(mainExecutor),
      stream_(mainExecutor, streamCapacity) {}

FocusSource::~FocusSource() = default;

// The custom name counts for a custom mode only, while a custom symbol replaces the standard one
// for every kind. A work mode with the name "Office" and the symbol "star" therefore gives "Work"
// with "star".
FocusContent FocusSource::content(const FocusStateParser::ActiveFocus& focus, bool isActive) {
    const KindPresentation standard = presentation(focus.kind);
    return {
        .kind = focus.kind,
        .name = focus.kind == Kind::custom ? focus.customName.value_or(standard.name) : standard.name,
        .symbolName = focus.customSymbolName.value_or(standard.symbolName),
        .isActive = isActive,
    };
}

// The public status does not tell which mode is on, so the kind is custom and the name stays
// "Focus" in both states; only the symbol and isActive differ.
FocusContent FocusSource::publicContent(bool isActive) {
    return {.kind = Kind::custom, .name = "Focus", .symbolName = isActive ? "moon.fill" : "moon", .isActive = isActive};
}

void FocusSource::setNotificationSettings(const FocusNotificationSettings& settings) {
    affinity_.check();
    notificationSettings_ = settings;
}

void FocusSource::setNotificationsEnabled(bool enabled) {
    affinity_.check();
    notificationsEnabled_ = enabled;
}

void FocusSource::setSoundService(std::shared_ptr<SystemSoundPlaying> soundService) {
    affinity_.check();
    soundService_ = std::move(soundService);
}

std::shared_ptr<SourceEventStream::Stream> FocusSource::events() {
    affinity_.check();
    return stream_.open();
}

SourceCapabilities FocusSource::capabilities() const {
    affinity_.check();
    const auto report = [this](CapabilityState state, std::optional<std::string> detail) {
        return SourceCapabilities{.sourceID = id(), .state = state, .detail = std::move(detail)};
    };
    if (!enabled_) {
        return report(CapabilityState::disabled, std::nullopt);
    }
    // A usable store is reported before the permission is looked at, so a denied permission shows
    // only when the public status is what the source depends on.
    if (legacyStoreUsable()) {
        return report(CapabilityState::active, "legacy Focus store (profile name available)");
    }
    switch (status_->authorization()) {
    case FocusStatusClient::Authorization::denied:
        return report(CapabilityState::needsPermission, "Focus Status permission denied");
    case FocusStatusClient::Authorization::restricted:
        return report(CapabilityState::needsPermission, "Focus Status permission restricted");
    case FocusStatusClient::Authorization::notDetermined:
        return report(CapabilityState::needsPermission, "Focus Status permission not determined");
    case FocusStatusClient::Authorization::authorized:
        break;
    }
    // This is what the last evaluation of the public status found, not a fresh question to the
    // client.
    if (publicStatusUnavailable_) {
        return report(CapabilityState::unsupported, "no do-not-disturb status on this desktop");
    }
    return report(CapabilityState::active, "public Focus status (generic on/off only)");
}

void FocusSource::start() {
    affinity_.check();
    if (enabled_) {
        return;
    }
    ++lifecycleGeneration_;
    enabled_ = true;
    // With no active backend, the first evaluation counts as a switch, which makes its state the
    // baseline.
    activeBackend_.reset();
    publicAuthorizationRequestAttempted_ = false;
    hub_->setFocus({.phase = Phase::loading});
    armWatches();
    // Posted, so that a change told while an evaluation runs is evaluated after it.
    statusObservation_ = status_->addChangeObserver([weakSelf = lifetime_.weak(), &executor = mainExecutor_] {
        // The executor is captured by itself, so the callback can post without touching a source
        // that may be gone; the weak reference is resolved when the posted call runs.
        executor.post([weakSelf] {
            if (const auto self = weakSelf.get()) {
                self->reevaluate(true);
            }
        });
    });
    // Comes after the watches and the observer are in place, so that a change during this first
    // evaluation is still told.
    reevaluate(false);
    startPolling();
}

void FocusSource::stop() noexcept {
    affinity_.check();
    ++lifecycleGeneration_;
    enabled_ = false;
    watch_.reset();
    statusObservation_ = Subscription();
    armedStoreExists_.reset();
    pollTask_ = TaskHandle();
    stream_.close();
    hub_->setFocus({.phase = Phase::disabled});
    activeBackend_.reset();
    lastIdentifier_.reset();
    lastPublicFocused_.reset();
    // The next start tries the store again, even if its last read failed.
    legacyReadFailed_ = false;
    publicStatusUnavailable_ = false;
    publicAuthorizationRequestAttempted_ = false;
}

void FocusSource::reevaluate(bool emitPeeks) {
    affinity_.check();
    if (!enabled_) {
        return;
    }
    const FocusObservationBackend wanted = legacyStoreUsable() ? FocusObservationBackend::legacyStore
                                                               : FocusObservationBackend::publicStatus;
    // An empty activeBackend_ differs from either value, so this branch also takes the first
    // evaluation after a start.
    if (activeBackend_ != wanted) {
        // A switch is silent: the new backend's first state is its baseline.
        activeBackend_ = wanted;
        emitPeeks = false;
        if (wanted == FocusObservationBackend::publicStatus) {
            lastPublicFocused_.reset();
        } else {
            lastIdentifier_.reset();
        }
    }
    if (wanted == FocusObservationBackend::legacyStore) {
        reevaluateLegacy(emitPeeks);
    } else {
        reevaluatePublicStatus(emitPeeks);
    }
}

bool FocusSource::storeExists() const {
    if (!store_) {
        return false;
    }
    // With the error code the check does not throw; a folder that cannot be examined reads as
    // missing.
    std::error_code error;
    return std::filesystem::is_directory(store_->folder, error);
}

// A document that cannot be read counts as absent.
FocusStateParser::Resolution FocusSource::readStore() const {
    const auto document = [this](const std::filesystem::path& file) -> std::optional<std::string> {
        FileSystemClient::ReadResult result = files_->read(file, maximumDocumentSize);
        if (result.status != FileSystemClient::ReadResult::Status::read) {
            return std::nullopt;
        }
        return std::move(result.bytes);
    };
    // store_ is dereferenced unchecked: callers must have seen storeExists() return true, as both
    // do.
    const std::optional<std::string> assertions = document(store_->assertions);
    const std::optional<std::string> configurations = document(store_->configurations);
    return FocusStateParser::resolve(assertions, configurations);
}

// One watcher for the folders and the documents; a path that cannot be watched is left to the poll.
void FocusSource::armWatches() {
    if (!store_) {
        return;
    }
    const bool exists = storeExists();
    // Remembers which state the watches were made for; rearmWatchesIfNeeded compares it with the
    // folder's present state.
    armedStoreExists_ = exists;
    watch_ = std::make_unique<QFileSystemWatcher>();
    // Posted, so that an evaluation that arms the watches afresh never deletes the watcher inside its
    // own signal.
    const auto changed = [weakSelf = lifetime_.weak(), &executor = mainExecutor_] {
        executor.post([weakSelf] {
            if (const auto self = weakSelf.get()) {
                self->reevaluate(true);
            }
        });
    };
    QObject::connect(watch_.get(), &QFileSystemWatcher::directoryChanged, changed);
    QObject::connect(watch_.get(), &QFileSystemWatcher::fileChanged, changed);
    // The parent is watched because a store folder that appears later changes its parent, and that
    // signal leads to the evaluation that arms the watches afresh.
    watch_->addPath(QString::fromStdString(store_->parent.string()));
    // The documents are not added here but in rearmWatchesIfNeeded, which both backends run at the
    // start of an evaluation.
    if (exists) {
        watch_->addPath(QString::fromStdString(store_->folder.string()));
    }
}

// The folders are watched afresh when the store folder appeared or went; a document replaced by a
// rename is a new file, watched again here.
void FocusSource::rearmWatchesIfNeeded() {
    if (!store_) {
        return;
    }
    const bool exists = storeExists();
    if (!armedStoreExists_ || *armedStoreExists_ != exists) {
        armWatches();
    }
    if (exists && watch_) {
        const QStringList watched = watch_->files();
        addIfMissing(*watch_, store_->assertions, watched);
        addIfMissing(*watch_, store_->configurations, watched);
    }
}

void FocusSource::startPolling() {
    pollTask_ = spawn(pollLoop(lifetime_.weak(), clock_));
}

Task FocusSource::pollLoop(WeakReference<FocusSource> owner, TimeSource& clock) {
    for (;;) {
        // Sleeps first, as start has just made an evaluation of its own. The owner is looked up
        // anew in each round, and the loop ends once the source is gone or stopped.
        co_await clock.sleepFor(pollPeriod);
        const auto source = owner.get();
        if (!source || !source->enabled_) {
            co_return;
        }
        source->reevaluate(true);
    }
}

void FocusSource::reevaluateLegacy(bool emitPeeks) {
    rearmWatchesIfNeeded();
    const FocusStateParser::Resolution resolution = readStore();
    // The flag must be set before the call: it makes legacyStoreUsable() false, so reevaluate
    // turns to the public status instead of coming straight back here.
    if (resolution.isUnreadable()) {
        legacyReadFailed_ = true;
        reevaluate(false);
        return;
    }
    legacyReadFailed_ = false;
    const std::optional<FocusStateParser::ActiveFocus>& focus = resolution.activeFocus();
    if (focus) {
        hub_->setFocus({.phase = Phase::ready, .value = content(*focus, true)});
    } else {
        hub_->setFocus({.phase = Phase::empty});
    }
    if (emitPeeks) {
        emitPeekIfChanged(focus);
    } else {
        // The empty string records that no Focus is on, which is a baseline too; an absent value
        // would make the next change silent.
        lastIdentifier_ = focus ? focus->identifier : std::string();
    }
}

void FocusSource::emitPeekIfChanged(const std::optional<FocusStateParser::ActiveFocus>& focus) {
    std::string current = focus ? focus->identifier : std::string();
    // Only identifiers are compared, so a mode that merely changes its name or symbol updates the
    // hub without an event. From "" to a sleep mode gives the cue and an event, from a work mode
    // to a sleep mode an event alone, and from there to "" the low-priority "Focus Off".
    if (!lastIdentifier_ || *lastIdentifier_ == current) {
        lastIdentifier_ = std::move(current);
        return;
    }
    if (focus) {
        // Only on the way from no Focus to Sleep; a switch from another mode comes without the cue.
        if (lastIdentifier_->empty() && focus->kind == Kind::sleep) {
            playSleepCueIfWanted();
        }
        emit(content(*focus, true), HUDPriority::normal);
    } else {
        emit(focusOff, HUDPriority::low);
    }
    lastIdentifier_ = std::move(current);
}

void FocusSource::reevaluatePublicStatus(bool emitPeeks) {
    rearmWatchesIfNeeded();
    // The store is tried again at each evaluation while its last read counts as failed, so a
    // document unreadable for a moment is picked up at the next poll at the latest.
    if (storeExists() && legacyReadFailed_ && !readStore().isUnreadable()) {
        // Back to the store, silently.
        legacyReadFailed_ = false;
        // Passing emitPeeks on still gives no event: the active backend is the public status here,
        // so reevaluate sees a switch and clears it.
        reevaluate(emitPeeks);
        return;
    }
    switch (status_->authorization()) {
    case FocusStatusClient::Authorization::authorized:
        break;
    case FocusStatusClient::Authorization::notDetermined:
        publicStatusUnavailable_ = false;
        // Forgotten so that the first value after the permission is given becomes a baseline and
        // not a change.
        lastPublicFocused_.reset();
        hub_->setFocus({.phase = Phase::needsPermission});
        requestPublicAuthorizationIfNeeded();
        return;
    case FocusStatusClient::Authorization::denied:
    case FocusStatusClient::Authorization::restricted:
        publicStatusUnavailable_ = false;
        lastPublicFocused_.reset();
        hub_->setFocus({.phase = Phase::needsPermission});
        return;
    }
    const std::optional<bool> focused = status_->isFocused();
    // Kept for capabilities(), which reports the source as unsupported while the status has no
    // value.
    publicStatusUnavailable_ = !focused;
    if (!focused) {
        lastPublicFocused_.reset();
        hub_->setFocus({.phase = Phase::unavailable});
        return;
    }
    const FocusContent generic = publicContent(*focused);
    if (*focused) {
        hub_->setFocus({.phase = Phase::ready, .value = generic});
    } else {
        hub_->setFocus({.phase = Phase::empty});
    }
    // A value from another place is a baseline: a server that came, or a switch to the desktop's setting,
    // does not turn the Focus on or off.
    const std::uint64_t origin = status_->valueOrigin();
    // The exchange stores the new origin and compares the old one in a single step. If the last
    // value was false from origin 1 and now true comes from origin 2, the false is forgotten, no
    // event follows, and true is the new baseline.
    if (std::exchange(lastPublicOrigin_, origin) != origin) {
        lastPublicFocused_.reset();
    }
    if (emitPeeks && lastPublicFocused_ && *lastPublicFocused_ != *focused) {
        if (*focused) {
            playSleepCueIfWanted();
        }
        // The end of a Focus goes out with the same generic content, so it reads "Focus" here and
        // not "Focus Off" as with the store.
        emit(generic, *focused ? HUDPriority::normal : HUDPriority::low);
    }
    lastPublicFocused_ = *focused;
}

void FocusSource::requestPublicAuthorizationIfNeeded() {
    if (!enabled_ || publicAuthorizationRequestAttempted_ || legacyStoreUsable()) {
        return;
    }
    // Set before the request, so that if an answer leads to another evaluation that still finds
    // the permission undetermined, it does not ask again. The permission is requested at most once
    // per start.
    publicAuthorizationRequestAttempted_ = true;
    status_->requestAuthorization([weakSelf = lifetime_.weak(), generation = lifecycleGeneration_] {
        const auto self = weakSelf.get();
        // The generation tells starts apart: a request made under 1, followed by a stop (2) and a
        // start (3), finds 3 and is ignored although the source is enabled again. A store that has
        // become usable meanwhile needs no answer either.
        if (self && self->enabled_ && self->lifecycleGeneration_ == generation && !self->legacyStoreUsable()) {
            self->reevaluate(false);
        }
    });
}

void FocusSource::playSleepCueIfWanted() {
    // Any of the three missing leaves out the sound only; the caller sends its event all the same.
    if (notificationsEnabled_ && notificationSettings_.playSoundOnSleepFocus && soundService_) {
        soundService_->play(SystemSoundIntent::sleepFocus);
    }
}

void FocusSource::emit(const FocusContent& content, HUDPriority priority) {
    // Without an open stream the event is dropped, not kept for later; the hub already holds the
    // new state by then.
    if (!stream_.isOpen()) {
        return;
    }
    stream_.yield(HUDEvent({
        .id = Uuid::random(),
        .sourceID = SourceID::focus(),
        .kind = HUDKind::focus,
        .semanticKey = focusSemanticKey,
        .priority = priority,
        .content = content,
        .createdAt = clock_.now(),
        .peekDuration = content.isActive ? activePeek : inactivePeek,
        .staleAfter = focusStaleAfter,
        .sensitivity = DataSensitivity::personalMetadata,
    }));
}

}  // namespace nimbrel
