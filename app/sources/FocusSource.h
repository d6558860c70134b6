#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/services/SystemSoundPlaying.h"
#include "app/sources/SystemStatusHub.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/FocusStateParser.h"
#include "core/events/HUDPriority.h"
#include "core/events/HUDSource.h"
#include "core/settings/NotificationSettings.h"
#include "core/time/TimeSource.h"
#include "platform/files/FileSystemClient.h"
#include "platform/focus/FocusStatusClient.h"
#include "platform/focus/FocusStoreClient.h"

class QFileSystemWatcher;

namespace nimbrel {

// The two ways the Focus source observes the Focus.
enum class FocusObservationBackend {
    // The Focus store's files: which mode is on, with its name and symbol.
    legacyStore,
    // The public Focus status: only whether some Focus is on.
    publicStatus,
};

// The content source of kind focus. While it runs it keeps the hub's Focus field current and announces
// each change of the active Focus with a "focus.state" event. Where there is a Focus store it reads it
// (its two documents, where the store client says they lie) through the file client, watching the
// store's folder, its parent and its documents, and polling every 10 s; when there is no
// store, its folder is missing or its documents cannot be read it follows the public Focus status (as
// the status client tells of its changes, and at each poll), and returns to the store as soon as it can
// be read again; a status without a value reads as unavailable. The first state a backend sees after a
// start or a switch is a silent baseline, and so is the public status's first value after it had none or
// came from another place. A Sleep Focus that comes on while no Focus was on may sound the sleep cue first (with the
// public status, which cannot tell the modes apart, any Focus that comes on).
//
// Main thread only. The watches, the poll task and the permission answer hold the source weakly; the
// answer of an older start is ignored.
class FocusSource final : public HUDSource {
    class Passkey {
        friend class FocusSource;
        explicit Passkey() = default;
    };

public:
    static constexpr std::size_t streamCapacity = 4;
    static constexpr Duration pollPeriod = Duration::seconds(10);
    // Far above any store document.
    static constexpr std::size_t maximumDocumentSize = std::size_t{1} << 20;

    // `clock` stamps the events and paces the poll, the stream's consumer runs on `mainExecutor`; both
    // outlive the source. `store` is where the Focus store's files lie, absent where there is no store.
    static std::shared_ptr<FocusSource> create(TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                                               std::shared_ptr<FileSystemClient> files,
                                               std::shared_ptr<FocusStatusClient> status,
                                               const std::optional<FocusStoreLocation>& store, Executor& mainExecutor);
    FocusSource(Passkey, TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                std::shared_ptr<FileSystemClient> files, std::shared_ptr<FocusStatusClient> status,
                const std::optional<FocusStoreLocation>& store, Executor& mainExecutor);
    ~FocusSource() override;
    // Whether the source can name the active profile: the store is there and its last read did not fail.
    bool legacyStoreUsable() const { return storeExists() && !legacyReadFailed_; }
    // Only `playSoundOnSleepFocus` is read; the section's defaults until the settings are applied.
    void setNotificationSettings(const FocusNotificationSettings& settings);
    // Gates the sleep cue only, not the events. True at first.
    void setNotificationsEnabled(bool enabled);
    // The player of the sleep cue; none at first.
    void setSoundService(std::shared_ptr<SystemSoundPlaying> soundService);

    // Absent until the first evaluation after a start.
    std::optional<FocusObservationBackend> activeBackend() const { return activeBackend_; }

    // The content of an active mode, and the generic content of the public status.
    static FocusContent content(const FocusStateParser::ActiveFocus& focus, bool isActive);
    static FocusContent publicContent(bool isActive);

    // --- HUDSource ---------------------------------------------------------------------------------------
    const SourceID& id() const override { return SourceID::focus(); }
    std::shared_ptr<SourceEventStream::Stream> events() override;
    SourceCapabilities capabilities() const override;
    // Never fails.
    void start() override;
    void stop() noexcept override;

    // One evaluation of the chosen backend, as a file event or the poll makes it.
    void reevaluate(bool emitPeeks);

private:
    bool storeExists() const;
    FocusStateParser::Resolution readStore() const;
    void armWatches();
    void rearmWatchesIfNeeded();
    void startPolling();
    void reevaluateLegacy(bool emitPeeks);
    void reevaluatePublicStatus(bool emitPeeks);
    void emitPeekIfChanged(const std::optional<FocusStateParser::ActiveFocus>& focus);
    void requestPublicAuthorizationIfNeeded();
    void emit(const FocusContent& content, HUDPriority priority);
    void playSleepCueIfWanted();

    static Task pollLoop(WeakReference<FocusSource> owner, TimeSource& clock);

    TimeSource& clock_;
    std::shared_ptr<SystemStatusHub> hub_;
    std::shared_ptr<FileSystemClient> files_;
    std::shared_ptr<FocusStatusClient> status_;
    // Absent without a store.
    std::optional<FocusStoreLocation> store_;
    Executor& mainExecutor_;
    SourceEventStream stream_;
    FocusNotificationSettings notificationSettings_;
    bool notificationsEnabled_ = true;
    std::shared_ptr<SystemSoundPlaying> soundService_;
    bool enabled_ = false;
    std::uint64_t lifecycleGeneration_ = 0;
    // Watches the store folder's parent and, while it exists, the store folder and its documents.
    std::unique_ptr<QFileSystemWatcher> watch_;
    std::optional<bool> armedStoreExists_;
    TaskHandle pollTask_;
    Subscription statusObservation_;
    std::optional<FocusObservationBackend> activeBackend_;
    bool legacyReadFailed_ = false;
    // The status is authorized and has no value: the desktop offers none.
    bool publicStatusUnavailable_ = false;
    bool publicAuthorizationRequestAttempted_ = false;
    // The mode identifier last seen, "" for none; absent until a baseline.
    std::optional<std::string> lastIdentifier_;
    std::optional<bool> lastPublicFocused_;
    // Where the status's last value came from (FocusStatusClient::valueOrigin).
    std::uint64_t lastPublicOrigin_ = 0;
    ThreadAffinity affinity_{"FocusSource"};
    LifetimeGuard<FocusSource> lifetime_{this, "FocusSource"};
};

}  // namespace nimbrel
