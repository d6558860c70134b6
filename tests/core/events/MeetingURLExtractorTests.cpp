/*
 * Checks how a meeting link is chosen from an event's link field, location and notes, in that
 * order. The link field may name any host, while the free texts yield a link only for listed
 * meeting hosts. A field that gives no usable link is passed over for the next.
 */
#include "core/events/MeetingURLExtractor.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// An absent text and an empty one are separate inputs, and neither yields a link.
struct EventTexts {
    std::optional<std::string> urlString;
    std::optional<std::string> location;
    std::optional<std::string> notes;
    std::optional<std::string> expected;
};

void expectExtracted(const std::vector<EventTexts>& cases) {
    for (const auto& [urlString, location, notes, expected] : cases) {
        EXPECT_EQ(MeetingURLExtractor::extract(urlString, location, notes), expected)
            << "link field: " << urlString.value_or("(absent)") << "\nlocation: " << location.value_or("(absent)")
            << "\nnotes: " << notes.value_or("(absent)");
    }
}

// The link field needs https and a host; outer white space is trimmed and the letter case kept.
// Rows with a bad field also give a meeting link in the location, so the result shows that the
// search moved on and did not just stop.
TEST(MeetingURLExtractorTests, TrustsASecureLinkFieldToAnyHost) {
    const std::string meetingInLocation = "Room 4 https://zoom.us/j/555";
    expectExtracted({
        {"https://intranet.example/call/7", meetingInLocation, std::nullopt, "https://intranet.example/call/7"},
        {"  https://intranet.example/call/7\n", std::nullopt, std::nullopt, "https://intranet.example/call/7"},
        {"HTTPS://Intranet.example/Call", std::nullopt, std::nullopt, "HTTPS://Intranet.example/Call"},
        {"http://intranet.example/call/7", meetingInLocation, std::nullopt, "https://zoom.us/j/555"},
        {"https:/no-host", meetingInLocation, std::nullopt, "https://zoom.us/j/555"},
        {"https://a b", meetingInLocation, std::nullopt, "https://zoom.us/j/555"},
        {"   ", meetingInLocation, std::nullopt, "https://zoom.us/j/555"},
    });
}

// Brackets, quotes and closing punctuation around a link are stripped, and a no-break space ends
// it like a plain one. Hosts match without regard to case and at a dot: us02web.zoom.us counts as
// zoom.us, but notzoom.us does not. Plain http is passed over, and braces make a link unusable
// even on a listed host.
TEST(MeetingURLExtractorTests, FindsMeetingLinksInLocationThenNotes) {
    expectExtracted({
        {std::nullopt, "Call (https://zoom.us/j/1)", "https://zoom.us/j/2", "https://zoom.us/j/1"},
        {std::nullopt, "Room 4", "Join: https://meet.google.com/abc-defg-hij.", "https://meet.google.com/abc-defg-hij"},
        {std::nullopt, std::nullopt, "See https://teams.microsoft.com/l/meetup-join/x, thanks",
         "https://teams.microsoft.com/l/meetup-join/x"},
        {std::nullopt, std::nullopt, "<https://acme.webex.com/meet/bob>", "https://acme.webex.com/meet/bob"},
        {std::nullopt, std::nullopt, "\"https://whereby.com/room\";", "https://whereby.com/room"},
        {std::nullopt, std::nullopt, "'https://teams.live.com/meet/9'", "https://teams.live.com/meet/9"},
        {std::nullopt, std::nullopt, "Line one\nHTTPS://US02WEB.ZOOM.US/j/8\u00A0more", "HTTPS://US02WEB.ZOOM.US/j/8"},
        // The first qualifying word wins; unlisted hosts and look-alikes are passed over.
        {std::nullopt,
         "https://example.com/zoom.us https://notzoom.us/j/1 https://zoom.us.evil.example/j/1 "
         "http://zoom.us/j/1 https://www.gotomeeting.com/join/4",
         std::nullopt, "https://www.gotomeeting.com/join/4"},
        {std::nullopt, "Room 4 https://example.com/call", "https://zoom.us/j/{x}", std::nullopt},
        {std::nullopt, "", "", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    });
}

}  // namespace
}  // namespace nimbrel
