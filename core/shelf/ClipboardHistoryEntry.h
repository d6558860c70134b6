#pragma once

#include <string>
#include <string_view>

#include "core/events/Uuid.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// One text of the clipboard history. Its kind and its one-line preview are made once, when the text is
// captured.
struct ClipboardHistoryEntry {
    // What the text is.
    enum class Kind {
        text,
        link,
        email,
    };

    // Kept when the same text is copied again.
    Uuid id;
    // The normalised text that was captured, and that a copy writes back (UTF-8).
    std::string text;
    Kind kind = Kind::text;
    // When the text was last captured.
    WallInstant capturedAt;
    // The text folded into one line: no white space at either end, each inner run of it one space, at
    // most 240 characters followed by "…" when it was longer.
    std::string singleLinePreview;

    // An entry for a normalised text, classified and previewed.
    static ClipboardHistoryEntry make(Uuid id, std::string text, WallInstant capturedAt);

    // A web link, else an address with exactly one "@", something before it, a "." after it and no
    // white space, else plain text.
    static Kind classify(std::string_view text);
    static std::string preview(std::string_view text);

    bool operator==(const ClipboardHistoryEntry&) const = default;
};

}  // namespace nimbrel
