#pragma once

#include <cstddef>

#include <QLocale>
#include <QString>

#include "core/appearance/RGBAColor.h"
#include "core/shelf/ClipboardHistoryEntry.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// What the clipboard section shows: why there is no history, an invitation, or the strip of cards.
enum class ClipboardHistoryContent { disabled, empty, strip };

// The copy symbol at a card's top-right corner.
struct ClipboardCopyIndicator {
    QString symbol{};
    RGBAColor color{};

    bool operator==(const ClipboardCopyIndicator&) const = default;
};

// What the clipboard history view shows, decided apart from its widgets. Previews are outside text:
// they are drawn as they stand, as plain text.
namespace ClipboardHistoryPresentation {

ClipboardHistoryContent content(bool isEnabled, std::size_t entryCount);
// "Text", "Link" or "Email" (localized).
QString kindLabel(ClipboardHistoryEntry::Kind kind);
QString kindSymbol(ClipboardHistoryEntry::Kind kind);
// Links take the accent; the other kinds the secondary text colour.
RGBAColor symbolTint(ClipboardHistoryEntry::Kind kind, RGBAColor accent);
// A green check mark after a copy; else the filled copy symbol under the pointer, the plain one otherwise.
ClipboardCopyIndicator copyIndicator(bool copied, bool hovering);
// The capture's time of day in the locale's short time format without seconds, in the local time zone.
QString captureTime(WallInstant capturedAt, const QLocale& locale);

}  // namespace ClipboardHistoryPresentation
}  // namespace nimbrel
