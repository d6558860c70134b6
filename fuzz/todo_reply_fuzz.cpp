// Feeds arbitrary bytes to the reader of the to-do application's Today reply, and checks what it keeps:
// every to-do has a title and an id, and a due only within the farthest offset of the script's start.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/simulated/ToDoReplyParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const nimbrel::WallInstant start = nimbrel::WallInstant::referenceDate();
    for (const nimbrel::TaskItem& task : nimbrel::ToDoReplyParser::tasks(reply, start)) {
        const auto* due = task.due ? std::get_if<nimbrel::WallInstant>(&*task.due) : nullptr;
        const bool farDue = due &&
                            !(std::abs((*due - start).timeInterval()) < nimbrel::ToDoReplyParser::farthestDueOffset);
        if (task.id.empty() || task.title.empty() || farDue || (task.due && !due)) {
            std::abort();
        }
    }
    return 0;
}
