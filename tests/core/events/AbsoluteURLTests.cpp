#include "core/events/AbsoluteURL.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(AbsoluteURLTests, ReadsSchemeAndHostOfWellFormedURLs) {
    struct Case {
        std::string text;
        std::string scheme;
        std::optional<std::string> host;
    };
    const std::vector<Case> cases = {
        {"https://zoom.us/j/123?pwd=a%2Fb#top", "https", "zoom.us"},
        {"HTTPS://Meet.Example.COM", "HTTPS", "Meet.Example.COM"},
        {"https://user:secret@host.example:8443/path", "https", "host.example"},
        {"https://[2001:db8::1]:443/", "https", "2001:db8::1"},
        {"https://host.example?q=(a)&b=c;d", "https", "host.example"},
        {"https:///path", "https", ""},
        {"mailto:someone@example.com", "mailto", std::nullopt},
        {"https:", "https", std::nullopt},
        {"web+meet.v2:x", "web+meet.v2", std::nullopt},
    };
    for (const auto& [text, scheme, host] : cases) {
        const auto url = AbsoluteURL::parse(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->text, text);
        EXPECT_EQ(url->scheme, scheme) << text;
        EXPECT_EQ(url->host, host) << text;
    }
}

TEST(AbsoluteURLTests, RefusesTextsOutsideTheURLSyntax) {
    for (const std::string text : {
             "",
             "zoom.us/j/1",
             "//zoom.us/j/1",
             ":x",
             "1https://a.b",
             "ht tps://a.b",
             "https://a b.c",
             "https://a.b/x y",
             "https://a.b/<x>",
             "https://a.b/%zz",
             "https://a.b/%4",
             "https://a.b:80x/",
             "https://a@b@c/",
             "https://[::1/",
             "https://[::1]x/",
             "https://[]/",
             "https://a.b/#x#y",
             "https://a.b/{x}",
             "https://caf\xC3\xA9.example/",
             "https://a.b/\\",
         }) {
        EXPECT_FALSE(AbsoluteURL::parse(text)) << text;
    }
}

}  // namespace
}  // namespace nimbrel
