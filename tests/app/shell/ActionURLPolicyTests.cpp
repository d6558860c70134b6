#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/shell/ActionURLPolicy.h"

namespace nimbrel {
namespace {

TEST(ActionURLPolicy, AcceptsOnlySecureLinksWithAHostAndNoUserInfo) {
    struct Case {
        std::string text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"https://meet.example.com/abc-defg-hij", "https://meet.example.com/abc-defg-hij"},
        {"  \n\thttps://Zoom.Example.com/j/123?pwd=XyZ \r\n", "https://Zoom.Example.com/j/123?pwd=XyZ"},
        {"\u00a0https://meet.example.com/x\u2028", "https://meet.example.com/x"},
        {"HTTPS://meet.example.com/Room", "HTTPS://meet.example.com/Room"},
        {"https://meet.example.com:8443/room#part", "https://meet.example.com:8443/room#part"},
        {"https://[2001:db8::1]/room", "https://[2001:db8::1]/room"},
        {"https://meet.example.com/a@b", "https://meet.example.com/a@b"},
        {"http://meet.example.com/room", std::nullopt},
        {"https:///room", std::nullopt},
        {"https://", std::nullopt},
        {"https:meet.example.com/room", std::nullopt},
        {"https://user@meet.example.com/room", std::nullopt},
        {"https://user:secret@meet.example.com/room", std::nullopt},
        {"https://:secret@meet.example.com/room", std::nullopt},
        {"https://@meet.example.com/room", std::nullopt},
        {"", std::nullopt},
        {"   \n ", std::nullopt},
        {"meet.example.com/room", std::nullopt},
        {"javascript://meet.example.com/%0aalert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"httpsx://meet.example.com", std::nullopt},
        {"https://meet.example.com/room with space", std::nullopt},
        {"https://meet.example.com/\nroom", std::nullopt},
        {"https://meet.exa mple.com/", std::nullopt},
        {"https://meet.example.com/\xff", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto url = ActionURLPolicy::meetingURL(text);
        EXPECT_EQ(url ? std::optional(url->text) : std::nullopt, expected) << text;
    }
}

}  // namespace
}  // namespace nimbrel
