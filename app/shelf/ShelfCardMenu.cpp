/*
 * Describes a card's context menu as plain entries and then builds the real QMenu from them. A
 * chosen action ends in run(), which turns the command into one hub call for the whole set of
 * targets. The targets are copied when the menu is built, so later changes to the shelf don't
 * alter what an action works on.
 */
#include "app/shelf/ShelfCardMenu.h"

#include "app/design/NimbrelLocalization.h"
#include "app/design/SymbolImage.h"
#include "app/shelf/FileShelfHub.h"

namespace nimbrel::ShelfCardMenu {

void run(ShelfCardCommand command, const std::vector<FileShelfItem>& targets, FileShelfHub& hub) {
    switch (command) {
    case ShelfCardCommand::open:
        hub.open(targets);
        return;
    case ShelfCardCommand::reveal:
        hub.reveal(targets);
        return;
    case ShelfCardCommand::copy:
        hub.copyToClipboard(targets);
        return;
    case ShelfCardCommand::remove: {
        FileShelfHub::IDs ids;
        for (const FileShelfItem& target : targets)
            ids.insert(target.id);
        hub.remove(ids);
        return;
    }
    }
}

std::vector<ShelfCardMenuEntry> entries(std::size_t targetCount) {
    // The count matters only as zero or not: one target and five give the same entries.
    if (targetCount == 0) return {};
    using NimbrelLocalization::text;
    const auto entry = [](ShelfCardCommand command, const char* title, const char* symbol) {
        return ShelfCardMenuEntry{.command = command, .title = text(title), .symbol = QString::fromLatin1(symbol)};
    };
    // A default-made entry has no command, which menu() turns into a separator; the two here set
    // Copy apart from its neighbours.
    return {entry(ShelfCardCommand::open, "Open", "arrow.up.forward.app"),
            entry(ShelfCardCommand::reveal, "Show in File Manager", "folder"),
            ShelfCardMenuEntry{},
            entry(ShelfCardCommand::copy, "Copy", "doc.on.doc"),
            ShelfCardMenuEntry{},
            entry(ShelfCardCommand::remove, "Remove", "xmark")};
}

std::unique_ptr<QMenu> menu(std::vector<FileShelfItem> targets, FileShelfHub& hub) {
    if (targets.empty()) return nullptr;
    auto menu = std::make_unique<QMenu>();
    for (const ShelfCardMenuEntry& entry : entries(targets.size())) {
        if (!entry.command) {
            menu->addSeparator();
            continue;
        }
        // Titles are the program's own; an "&" in a translation must not become a mnemonic.
        QAction* action = menu->addAction(QString(entry.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setIcon(
            QIcon(QPixmap::fromImage(SymbolImage::image(entry.symbol, 16, 2, menu->palette().color(QPalette::Text)))));
        // The command is copied because the loop's entries are gone when the action fires, while
        // the hub is captured by reference and must still exist then.
        QObject::connect(action, &QAction::triggered, menu.get(),
                         [&hub, targets, command = *entry.command] { run(command, targets, hub); });
    }
    return menu;
}

}  // namespace nimbrel::ShelfCardMenu
