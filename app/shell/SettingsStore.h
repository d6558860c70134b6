#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "app/shell/SettingsBinding.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/settings/SettingsSchema.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"
#include "core/time/WallClock.h"
#include "platform/files/BackgroundFileWriter.h"

namespace nimbrel {

// Owns "settings.json" in the program's config folder and the live settings document. It loads the file
// once, applies every edit by one rule (edit a copy, reconcile, normalise, compare; store, announce and
// save only when it differs), and writes the file atomically 0.4 s after the last stored edit or at
// once through save(). Everything but the load's read happens on the program's file writer (a
// BackgroundFileWriter), so that a slow disk never holds the main thread: saves reach the file in the
// order they were made, a newer one replacing an older that still waits; the program's exits wait for
// them. A save that the disk refuses (a full disk) leaves the file as it was, is logged once (again only
// after a save was made) and is tried again by the writer as its retried writes are, unless a newer save
// took its place.
//
// A file that is not a settings document is moved aside to "settings.corrupt-<seconds>.json" (whole seconds since 1970
// on `wallClock`; copied when it cannot be moved, as a symbolic link never is) and the defaults are used. A file that
// exists but cannot be read, or that a newer version wrote (its document is used), is left in place and never replaced
// by a run in which the user edited nothing; before the first save that would replace it, its bytes are kept under
// "settings.corrupt-<seconds>.json" or "settings.newer-<seconds>.json" (moved, or copied when the move fails), and the
// save does not happen while that cannot be done. Temporary files that a killed save left are removed at load.
//
// Main thread only (its entry points check so in debug builds). The debounce sleeps on `saveClock` (the
// continuous clock in the application), whose sleepers must wake on the main thread; both clocks outlive
// the store. The debounce task holds the store through its LifetimeGuard; what runs on the writer holds
// only copies and the state of the file's backup.
class SettingsStore {
    class Passkey {
        friend class SettingsStore;
        explicit Passkey() = default;
    };

public:
    using ChangeCallback = std::function<void(const SettingsSchema& document)>;
    using Change = std::function<void(SettingsSchema& document)>;

    static constexpr Duration saveDelay = Duration::milliseconds(400);
    static constexpr const char* fileName = "settings.json";
    // The names of the set-aside copies begin so.
    static constexpr const char* corruptBackupPrefix = "settings.corrupt-";
    static constexpr const char* newerBackupPrefix = "settings.newer-";

    // Loads the document. Never fails.
    static std::shared_ptr<SettingsStore> create(const std::filesystem::path& directory, TimeSource& saveClock,
                                                 const WallClock& wallClock,
                                                 std::shared_ptr<BackgroundFileWriter> writer);

    SettingsStore(Passkey, const std::filesystem::path& directory, TimeSource& saveClock, const WallClock& wallClock,
                  std::shared_ptr<BackgroundFileWriter> writer);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // For views' callbacks that may outlive the store.
    WeakReference<SettingsStore> weakReference() const { return lifetime_.weak(); }

    // The live document; observers hear only real changes.
    ObservableReader<SettingsSchema> schema() { return ObservableReader(schema_); }
    const SettingsSchema& document() const { return schema_.value(); }
    // Stores the document as given: no reconciling, normalising, announcing or saving.
    void setSchema(SettingsSchema document) {
        affinity_.check();
        schema_.set(std::move(document));
    }

    // True for the whole run once a file that was not a settings document was set aside at start.
    ObservableReader<bool> recoveredFromCorruption() { return ObservableReader(recoveredFromCorruption_); }

    const std::filesystem::path& fileURL() const { return fileURL_; }

    // Applies the change by the settings edit rule.
    void update(const Change& change);

    // A binding for the field at the path of member pointers from the document down, e.g.
    // binding(&SettingsSchema::general, &GeneralSettings::peekDuration).
    template <typename Member, typename... Path>
    auto binding(Member first, Path... rest);

    // Called with the new document after each stored edit; installed after construction.
    void setOnChange(ChangeCallback callback) {
        affinity_.check();
        onChange_ = std::move(callback);
    }

    // Cancels the pending save and saves now, without waiting for the disk.
    void save();

private:
    // The bytes of a file that must be kept under a backup name before a save replaces them.
    struct Backup;

    void load();
    void scheduleSave();
    void saveNow();
    // The wall-clock time in whole seconds, which names a backup.
    std::int64_t wallSeconds() const;
    static Task debouncedSave(WeakReference<SettingsStore> owner, TimeSource& clock);

    std::shared_ptr<BackgroundFileWriter> writer_;
    TimeSource& saveClock_;
    const WallClock& wallClock_;
    std::filesystem::path directory_;
    std::filesystem::path fileURL_;
    // Set at load, then read and written on the writer's thread only.
    std::shared_ptr<Backup> backup_;
    ObservableValue<SettingsSchema> schema_;
    ObservableValue<bool> recoveredFromCorruption_{false};
    ThreadAffinity affinity_{"SettingsStore"};
    ChangeCallback onChange_;
    BackgroundFileWriter::Outcome writeOutcome_ = BackgroundFileWriter::failureLoggedOnce("failed to persist settings");
    TaskHandle saveTask_;
    bool editedThisRun_ = false;
    LifetimeGuard<SettingsStore> lifetime_{this, "SettingsStore"};
};

namespace settings_binding_detail {

template <typename Object, typename Member>
auto& field(Object& object, Member member) {
    return object.*member;
}

template <typename Object, typename Member, typename... Path>
auto& field(Object& object, Member member, Path... rest) {
    return field(object.*member, rest...);
}

}  // namespace settings_binding_detail

template <typename Member, typename... Path>
auto SettingsStore::binding(Member first, Path... rest) {
    using Value =
        std::remove_cvref_t<decltype(settings_binding_detail::field(std::declval<SettingsSchema&>(), first, rest...))>;
    WeakReference<SettingsStore> weakSelf = lifetime_.weak();
    return SettingsBinding<Value>{[weakSelf, first, rest...]() -> Value {
                                      static const SettingsSchema defaults = SettingsSchema::defaults();
                                      const auto store = weakSelf.get();
                                      return settings_binding_detail::field(store ? store->document() : defaults, first,
                                                                            rest...);
                                  },
                                  [weakSelf, first, rest...](const Value& value) {
                                      if (const auto store = weakSelf.get()) {
                                          store->update([&](SettingsSchema& document) {
                                              settings_binding_detail::field(document, first, rest...) = value;
                                          });
                                      }
                                  }};
}

}  // namespace nimbrel
