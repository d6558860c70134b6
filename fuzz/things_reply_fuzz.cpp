// Feeds arbitrary bytes to the reader of the to-do application's Today reply, and checks what it keeps:
// every to-do has a title and an id, and a due offset only when it is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/tasks/ThingsReplyParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    for (const nimbrel::TaskItem& task : nimbrel::ThingsReplyParser::tasks(reply)) {
        if (task.id.empty() || task.title.empty() || (task.dueInSeconds && !std::isfinite(*task.dueInSeconds))) {
            std::abort();
        }
    }
    return 0;
}
