/*
 * Turns the history's state and the fields of an entry into what is displayed: the content to
 * show, labels, symbol names, colours and a time text. The functions keep no state and don't call
 * one another, so they can be used in any order.
 */
#include "app/shelf/ClipboardHistoryPresentation.h"

#include <QDateTime>

#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/TimeOfDayFormat.h"

namespace nimbrel::ClipboardHistoryPresentation {

using Kind = ClipboardHistoryEntry::Kind;

// Being off takes precedence over the count, so entries that are still there while capture is off
// don't bring up the strip.
ClipboardHistoryContent content(bool isEnabled, std::size_t entryCount) {
    if (!isEnabled) return ClipboardHistoryContent::disabled;
    return entryCount == 0 ? ClipboardHistoryContent::empty : ClipboardHistoryContent::strip;
}

QString kindLabel(Kind kind) {
    switch (kind) {
    case Kind::link:
        return NimbrelLocalization::text("Link");
    case Kind::email:
        return NimbrelLocalization::text("Email");
    case Kind::text:
        // Text leaves the switch for the return below, which also serves a value outside the
        // enumeration.
        break;
    }
    return NimbrelLocalization::text("Text");
}

QString kindSymbol(Kind kind) {
    switch (kind) {
    case Kind::link:
        return QStringLiteral("link");
    case Kind::email:
        return QStringLiteral("envelope");
    case Kind::text:
        break;
    }
    return QStringLiteral("text.alignleft");
}

RGBAColor symbolTint(Kind kind, RGBAColor accent) {
    return kind == Kind::link ? accent : DesignTokens::textSecondary;
}

ClipboardCopyIndicator copyIndicator(bool copied, bool hovering) {
    if (copied) return {QStringLiteral("checkmark.circle.fill"), DesignTokens::tintCharge};
    return {hovering ? QStringLiteral("doc.on.doc.fill") : QStringLiteral("doc.on.doc"), DesignTokens::textTertiary};
}

QString captureTime(WallInstant capturedAt, const QLocale& locale) {
    // A millisecond is 10^15 attoseconds, so 1.5 s, or 1.5 x 10^18 attoseconds, gives 1500. The
    // integer division drops anything finer, which a time of day without seconds doesn't show.
    const auto milliseconds = capturedAt.sinceEpoch().attoseconds() / 1'000'000'000'000'000;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(milliseconds));
    return locale.toString(local.time(), TimeOfDayFormat::shortTime(locale));
}

}  // namespace nimbrel::ClipboardHistoryPresentation
