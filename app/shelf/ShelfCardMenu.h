#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QMenu>

#include <QString>

#include "core/shelf/FileShelfItem.h"

namespace nimbrel {

class FileShelfHub;

// What an entry of a file card's context menu does with the card's targets.
enum class ShelfCardCommand { open, reveal, copy, remove };

// One entry of the menu: a command with its title and symbol, or a separator (no command).
struct ShelfCardMenuEntry {
    std::optional<ShelfCardCommand> command{};
    QString title{};
    QString symbol{};

    bool operator==(const ShelfCardMenuEntry&) const = default;
};

namespace ShelfCardMenu {

// Does what the command says with the targets, through the hub.
void run(ShelfCardCommand command, const std::vector<FileShelfItem>& targets, FileShelfHub& hub);
// The entries for this many targets, in order; none for no target.
std::vector<ShelfCardMenuEntry> entries(std::size_t targetCount);
// The context menu of a card for its targets (fixed when it is built), acting through the hub, which
// outlives the menu; none for no target.
std::unique_ptr<QMenu> menu(std::vector<FileShelfItem> targets, FileShelfHub& hub);

}  // namespace ShelfCardMenu
}  // namespace nimbrel
