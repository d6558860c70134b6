#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/concurrency/Subscription.h"

namespace nimbrel {

// The general clipboard as the clipboard history watches and writes it. A change is announced by the
// system (no polling); each one raises the change count. Main thread only.
class ClipboardMonitor {
public:
    // The most the history reads of one text.
    static constexpr std::size_t maximumTextBytes = 1024 * 1024;
    // The most URLs it reads of one content.
    static constexpr std::size_t maximumURLCount = 256;

    virtual ~ClipboardMonitor() = default;

    // Raised by one at every change of the clipboard's content, the program's own writes included.
    virtual std::uint64_t changeCount() const = 0;
    // The type names the current content is offered in: MIME types, and on X11 also the selection's
    // target names (such as "UTF8_STRING").
    virtual std::set<std::string> typeNames() const = 0;
    // The plain text of the content (UTF-8); none when it has none or it is longer than maximumTextBytes.
    virtual std::optional<std::string> plainText() const = 0;
    // The URLs of the content's "text/uri-list" (where the desktop also reports a browser's copied
    // links), in order, as encoded text; at most maximumURLCount; empty when it has none.
    virtual std::vector<std::string> urls() const = 0;
    // Replaces the content by the text, marked as the program's own copy (ClipboardWriter). False when
    // the text was not written.
    virtual bool writeText(const std::string& text) = 0;
    // Called, on the main thread, after each change.
    [[nodiscard]] virtual Subscription addChangeObserver(std::function<void()> observer) = 0;

protected:
    ClipboardMonitor() = default;
    ClipboardMonitor(const ClipboardMonitor&) = default;
    ClipboardMonitor& operator=(const ClipboardMonitor&) = default;
};

}  // namespace nimbrel
