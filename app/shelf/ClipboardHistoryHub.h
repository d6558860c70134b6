#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/shelf/ClipboardHistoryEntry.h"
#include "core/time/WallClock.h"
#include "platform/clipboard/ClipboardWriter.h"

namespace nimbrel {

class ClipboardMonitor;
class WorkspaceClient;

// The opt-in history of the last texts and links the user copied anywhere, newest first, in memory only.
// While it is on it follows the clipboard's change announcements; what is on the clipboard when it is
// switched on is never recorded, nor the program's own copies (they carry `originType`), concealed or
// transient content (whose text is never read) or copied files. Plain text is recorded, and a link
// copied without text as its address; rich text, images and other types are not. Switching it off
// empties it.
// Main thread only.
class ClipboardHistoryHub {
public:
    // The private type that marks the program's own copies.
    static constexpr std::string_view originType = ClipboardWriter::originMimeType;

    // A maximum below 1 gives 1. The clipboard, the workspace and the clock outlive the hub.
    ClipboardHistoryHub(int maximumItemCount, ClipboardMonitor& clipboard, WorkspaceClient& workspace,
                        const WallClock& clock);
    ClipboardHistoryHub(const ClipboardHistoryHub&) = delete;
    ClipboardHistoryHub& operator=(const ClipboardHistoryHub&) = delete;

    ObservableReader<std::vector<ClipboardHistoryEntry>> items() const { return ObservableReader(items_); }
    ObservableReader<bool> isEnabled() const { return ObservableReader(isEnabled_); }
    int maximumItemCount() const { return maximumItemCount_; }

    // Switches capture on or off; the same state again does nothing.
    void setEnabled(bool enabled);
    // Off and empty; at shutdown.
    void stopAndClear();
    void clear();
    // Removes the entry with the given entry's id.
    void remove(const ClipboardHistoryEntry& entry);
    // Puts the entry's text back on the clipboard (marked as the program's own) and moves the entry to
    // the front. False when the entry is no longer in the history (the clipboard is left alone) or the
    // text was not written.
    bool copy(const ClipboardHistoryEntry& entry);
    // Opens a link entry with the desktop's default browser; false for other entries.
    bool open(const ClipboardHistoryEntry& entry);
    // Records one capture of the clipboard; true when an entry was made or refreshed.
    bool ingest(const std::optional<std::string>& text, const std::set<std::string>& typeNames, WallInstant capturedAt);

private:
    void lookAtClipboard();
    void moveToFront(const ClipboardHistoryEntry& entry);

    ObservableValue<std::vector<ClipboardHistoryEntry>> items_;
    ObservableValue<bool> isEnabled_{false};
    const int maximumItemCount_;
    ClipboardMonitor& clipboard_;
    WorkspaceClient& workspace_;
    const WallClock& clock_;
    // Present while capture is on.
    Subscription clipboardChanges_;
    std::uint64_t lastChangeCount_;
    ThreadAffinity affinity_{"ClipboardHistoryHub"};
};

}  // namespace nimbrel
