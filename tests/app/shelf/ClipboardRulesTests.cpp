/*
 * Checks the text rules of a clipboard history: which offered types may be captured, how text is
 * normalised and bounded, which strings are web links, and how an entry is classified and
 * previewed. Each test runs a local table of cases through one function and compares the answer.
 * The tests keep no state between them, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/shelf/ClipboardCapturePolicy.h"
#include "core/shelf/ClipboardHistoryEntry.h"
#include "core/shelf/ClipboardLinkPolicy.h"

namespace nimbrel {
namespace {

// The case sets hold std::string, to which a string_view does not convert implicitly, hence the
// explicit conversion in the table.
constexpr std::string_view marker = "com.nimbrel.clipboard-history-origin";

// Counts pieces, not bytes: three times "é" is three characters but six bytes in UTF-8. The length
// cases need that difference to tell a limit on characters from one on bytes.
std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST(ClipboardCapturePolicyTests, RefusesMarkedFileAndSecretContentAndPermitsTheRest) {
    struct Case {
        std::set<std::string> types;
        bool permitted;
    };
    // One refusing type is enough, even with plain text offered beside it. The secret words match
    // inside a longer name and in differing letter case.
    const Case cases[] = {
        {{}, true},
        {{"text/plain", "text/html", "UTF8_STRING"}, true},
        {{"text/plain", std::string(marker)}, false},
        {{"text/plain", "x-special/gnome-copied-files"}, false},
        {{"text/plain", "text/uri-list"}, true},
        {{"text/plain", "x-kde-passwordManagerHint"}, false},
        {{"text/plain", "application/x-Concealed-secret"}, false},
        {{"text/plain", "application/x-PASSWORD-item"}, false},
        {{"text/plain", "x-Transient-data"}, false},
        {{"text/plain", "application/secure-content"}, false},
        // Only the exact marker counts: another letter case is an ordinary type.
        {{"text/plain", "COM.NIMBREL.CLIPBOARD-HISTORY-ORIGIN"}, true},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ClipboardCapturePolicy::permits(testCase.types, marker), testCase.permitted)
            << *testCase.types.rbegin();
    }
}

TEST(ClipboardCapturePolicyTests, NormalisesLineBreaksNulsAndWhiteSpaceAndBoundsTheLength) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> normalized;
    };
    const std::string longest = repeated("é", ClipboardCapturePolicy::maximumTextLength);
    // A letter with a combining accent is one character of three bytes.
    const std::string combined = repeated("e\u0301", ClipboardCapturePolicy::maximumTextLength);
    // Text over the limit is refused whole, not cut. In "a\rb\r\r\nc" each lone carriage return
    // becomes a break and the final pair becomes one, which gives "a\nb\n\nc". The NUL case passes
    // its length because a plain literal would end at the first NUL.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"  \n\r\n\t ", std::nullopt},
        {"  a\r\nb  ", "a\nb"},
        {"a\rb\r\r\nc", "a\nb\n\nc"},
        {std::string("a\0b\0", 4), "ab"},
        {"\u00a0\u2028word\u3000", "word"},
        {longest, longest},
        {longest + "é", std::nullopt},
        {combined, combined},
        {combined + "e\u0301", std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ClipboardCapturePolicy::normalized(testCase.text), testCase.normalized)
            << testCase.text.value_or("(none)").substr(0, 20);
    }
}

TEST(ClipboardLinkPolicyTests, TakesHttpAndHttpsAddressesWithAHostAndNoWhiteSpace) {
    struct Case {
        std::string text;
        bool link;
    };
    // The scheme matches in either letter case, but the text is not trimmed first: a leading space
    // is enough to fail it.
    const Case cases[] = {
        {"https://example.org/a?b=c#d", true},
        {"HTTP://Example.org", true},
        {"https://example.org/a b", false},
        {" https://example.org", false},
        {"https://", false},
        {"http:///path", false},
        {"ftp://example.org", false},
        {"mailto:someone@example.org", false},
        {"example.org", false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ClipboardLinkPolicy::webURL(testCase.text).has_value(), testCase.link) << testCase.text;
    }
}

TEST(ClipboardHistoryEntryTests, ClassifiesLinksAddressesAndText) {
    using Kind = ClipboardHistoryEntry::Kind;
    struct Case {
        std::string text;
        Kind kind;
    };
    // An ftp address is no web link, yet with a single @, text before it and a dotted name after
    // it, it still counts as an email.
    const Case cases[] = {
        {"https://example.org", Kind::link},
        {"someone@example.org", Kind::email},
        {"ftp://someone@example.org", Kind::email},
        {"@example.org", Kind::text},
        {"someone@example", Kind::text},
        {"a@b@example.org", Kind::text},
        {"some one@example.org", Kind::text},
        {"ftp://example.org", Kind::text},
        {"plain words", Kind::text},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ClipboardHistoryEntry::classify(testCase.text), testCase.kind) << testCase.text;
    }
}

TEST(ClipboardHistoryEntryTests, PreviewFoldsWhiteSpaceAndShortensAfter240Characters) {
    struct Case {
        std::string text;
        std::string preview;
    };
    const std::string exact = repeated("ä", 240);
    // In the fourth case 239 letters and one folded space fill the 240 places, so the "b" is cut
    // and the ellipsis follows the space. In the last case the trailing blanks go before the
    // length is judged, so no ellipsis appears.
    const Case cases[] = {
        {" \n\tone \n\t\r\n two  ", "one two"},
        {exact, exact},
        {exact + "b", exact + "…"},
        // The space that a run of white space becomes counts.
        {repeated("a", 239) + "\n\nb", repeated("a", 239) + " …"},
        {repeated("a", 240) + "  ", repeated("a", 240)},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(ClipboardHistoryEntry::preview(testCase.text), testCase.preview) << testCase.text.substr(0, 20);
    }
}

}  // namespace
}  // namespace nimbrel
