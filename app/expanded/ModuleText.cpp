/*
 * Builds a ModuleText whose spoken name comes from its lines.
 */
#include "app/expanded/ModuleText.h"

#include <QStringList>

namespace nimbrel {

ModuleText ModuleText::combining(std::vector<ModuleTextLine> lines) {
    QStringList texts;
    for (const ModuleTextLine& line : lines) {
        if (!line.text.isEmpty()) texts << line.text;
    }
    // The lines are moved only after the loop has read them.
    return {.lines = std::move(lines), .accessibleName = texts.join(QStringLiteral(", "))};
}

}  // namespace nimbrel
