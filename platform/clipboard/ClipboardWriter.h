#pragma once

#include <string>
#include <string_view>

namespace nimbrel {

// The general clipboard as the program writes to it. Every copy the program makes carries the
// program's private origin type beside its text, so that the clipboard history never records it.
class ClipboardWriter {
public:
    // The private type that marks a copy as the program's own.
    static constexpr std::string_view originMimeType = "com.nimbrel.clipboard-history-origin";

    virtual ~ClipboardWriter() = default;

    // Replaces the clipboard's content with the text (and the origin type). False when the clipboard
    // does not hold the text afterwards.
    virtual bool copyPlainText(const std::string& text) = 0;

protected:
    ClipboardWriter() = default;
    ClipboardWriter(const ClipboardWriter&) = default;
    ClipboardWriter& operator=(const ClipboardWriter&) = default;
};

}  // namespace nimbrel
