/*
 * Builds the reply in one string, appending each field and then cleaning it in place.
 */
#include "platform/simulated/MediaReplyJoiner.h"

#include <algorithm>

#include "platform/simulated/MediaReplyTokens.h"

namespace nimbrel {

std::string joinMediaReply(std::span<const std::string> fields) {
    std::string reply;
    for (const std::string& field : fields) {
        // The address, not the content, tells the first field, so empty fields keep their
        // separator: "a", "", "b" gets two.
        if (&field != fields.data()) {
            reply += MediaReplyTokens::fieldSeparator;
        }
        // Marks where this field begins, after its separator, which the replacement would
        // otherwise turn into a space too.
        const auto start = reply.size();
        reply += field;
        std::replace_if(
            reply.begin() + static_cast<std::ptrdiff_t>(start), reply.end(),
            [](char c) { return c == '\x1e' || c == MediaReplyTokens::fieldSeparator; }, ' ');
    }
    return reply;
}

}  // namespace nimbrel
