// Feeds arbitrary bytes to the reader of the players' metadata replies, as both players' replies, and
// to the reading of a command's reply.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/simulated/MediaReplyParser.h"
#include "platform/simulated/MediaRunResults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    for (const auto provider : nimbrel::allMediaProviders) {
        nimbrel::MediaReplyParser::fetchResult(reply, provider);
    }
    nimbrel::MediaReplyParser::boolean(reply);
    nimbrel::MediaRunResults::actionResult(std::optional(reply));
    return 0;
}
