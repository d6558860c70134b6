#pragma once

#include <optional>
#include <string>
#include <string_view>

// Finds the link that joins a calendar event's online meeting. Pure functions of the event's texts.
namespace nimbrel::MeetingURLExtractor {

// The event's own link when it is a secure web link to any host; otherwise the first link to a known
// video-meeting service in the location, then in the notes. The link is returned as written.
std::optional<std::string> extract(std::optional<std::string_view> urlString, std::optional<std::string_view> location,
                                   std::optional<std::string_view> notes);

// The text without surrounding white space, when it is an "https" URL with a host.
std::optional<std::string> validatedHTTPS(std::optional<std::string_view> text);

// The first word of free text that is an "https" link to a video-meeting service or one of its
// subdomains. Words end at white space and at < > ( ) " ', and lose "." "," ";" at either end.
std::optional<std::string> firstMeetingURL(std::optional<std::string_view> text);

}  // namespace nimbrel::MeetingURLExtractor
