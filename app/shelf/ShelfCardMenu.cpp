#include "app/shelf/ShelfCardMenu.h"

#include "app/design/NimbrelLocalization.h"

namespace nimbrel::ShelfCardMenu {

std::vector<ShelfCardMenuEntry> entries(std::size_t targetCount) {
    if (targetCount == 0) return {};
    using NimbrelLocalization::text;
    const auto entry = [](ShelfCardCommand command, const char* title, const char* symbol) {
        return ShelfCardMenuEntry{.command = command, .title = text(title), .symbol = QString::fromLatin1(symbol)};
    };
    return {entry(ShelfCardCommand::open, "Open", "arrow.up.forward.app"),
            entry(ShelfCardCommand::reveal, "Show in File Manager", "folder"),
            ShelfCardMenuEntry{},
            entry(ShelfCardCommand::copy, "Copy", "doc.on.doc"),
            ShelfCardMenuEntry{},
            entry(ShelfCardCommand::remove, "Remove", "xmark")};
}

}  // namespace nimbrel::ShelfCardMenu
