#include "app/shelf/ClipboardHistoryHub.h"

#include <algorithm>
#include <utility>

#include "core/shelf/ClipboardCapturePolicy.h"
#include "core/shelf/ClipboardLinkPolicy.h"
#include "core/text/CanonicalText.h"
#include "platform/shelf/ClipboardMonitor.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {
ClipboardHistoryHub::ClipboardHistoryHub(int maximumItemCount, ClipboardMonitor& clipboard, WorkspaceClient& workspace,
                                         const WallClock& clock)
    : maximumItemCount_(std::max(maximumItemCount, 1)),
      clipboard_(clipboard),
      workspace_(workspace),
      clock_(clock),
      lastChangeCount_(clipboard.changeCount()) {}

void ClipboardHistoryHub::setEnabled(bool enabled) {
    affinity_.check();
    if (enabled == isEnabled_.value()) {
        return;
    }
    isEnabled_.set(enabled);
    clipboardChanges_.reset();
    if (enabled) {
        // What is on the clipboard now is never recorded.
        lastChangeCount_ = clipboard_.changeCount();
        clipboardChanges_ = clipboard_.addChangeObserver([this] { lookAtClipboard(); });
    } else {
        clear();
    }
}

void ClipboardHistoryHub::stopAndClear() {
    affinity_.check();
    isEnabled_.set(false);
    clipboardChanges_.reset();
    clear();
}

void ClipboardHistoryHub::clear() {
    affinity_.check();
    items_.set({});
}

void ClipboardHistoryHub::remove(const ClipboardHistoryEntry& entry) {
    affinity_.check();
    auto items = items_.value();
    std::erase_if(items, [&](const ClipboardHistoryEntry& item) { return item.id == entry.id; });
    items_.set(std::move(items));
}

bool ClipboardHistoryHub::copy(const ClipboardHistoryEntry& entry) {
    affinity_.check();
    const auto& items = items_.value();
    if (std::none_of(items.begin(), items.end(),
                     [&](const ClipboardHistoryEntry& item) { return item.id == entry.id; })) {
        return false;
    }
    const bool written = clipboard_.writeText(entry.text);
    // The hub's own write is not looked at again.
    lastChangeCount_ = clipboard_.changeCount();
    moveToFront(entry);
    return written;
}

bool ClipboardHistoryHub::open(const ClipboardHistoryEntry& entry) {
    affinity_.check();
    if (entry.kind != ClipboardHistoryEntry::Kind::link) {
        return false;
    }
    const auto url = ClipboardLinkPolicy::webURL(entry.text);
    return url && workspace_.openURL(*url);
}

bool ClipboardHistoryHub::ingest(const std::optional<std::string>& text, const std::set<std::string>& typeNames,
                                 WallInstant capturedAt) {
    affinity_.check();
    if (!isEnabled_.value() || !ClipboardCapturePolicy::permits(typeNames, originType)) {
        return false;
    }
    auto normalized = ClipboardCapturePolicy::normalized(text);
    if (!normalized) {
        return false;
    }
    const auto& items = items_.value();
    const auto same = [&](const ClipboardHistoryEntry& item) { return canonicallyEqual(item.text, *normalized); };
    const auto found = std::find_if(items.begin(), items.end(), same);
    const Uuid id = found != items.end() ? found->id : Uuid::random();
    std::vector<ClipboardHistoryEntry> updated{ClipboardHistoryEntry::make(id, std::move(*normalized), capturedAt)};
    for (const auto& item : items) {
        if (!canonicallyEqual(item.text, updated.front().text) &&
            updated.size() < static_cast<std::size_t>(maximumItemCount_)) {
            updated.push_back(item);
        }
    }
    items_.set(std::move(updated));
    return true;
}

void ClipboardHistoryHub::lookAtClipboard() {
    affinity_.check();
    const std::uint64_t changeCount = clipboard_.changeCount();
    if (changeCount == lastChangeCount_) {
        return;
    }
    // A refused change is not looked at again either.
    lastChangeCount_ = changeCount;
    const std::set<std::string> typeNames = clipboard_.typeNames();
    if (!ClipboardCapturePolicy::permits(typeNames, originType)) {
        return;
    }
    const std::vector<std::string> urls = clipboard_.urls();
    if (ClipboardCapturePolicy::holdsFiles(urls)) {
        return;
    }
    // Plain text first; a link copied without text is recorded as its address.
    std::optional<std::string> text = clipboard_.plainText();
    if (!text && !urls.empty()) {
        text = urls.front();
    }
    ingest(text, typeNames, clock_.now());
}

void ClipboardHistoryHub::moveToFront(const ClipboardHistoryEntry& entry) {
    auto items = items_.value();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const ClipboardHistoryEntry& item) { return item.id == entry.id; });
    if (found == items.end() || found == items.begin()) {
        return;
    }
    std::rotate(items.begin(), found, found + 1);
    items_.set(std::move(items));
}

}  // namespace nimbrel
