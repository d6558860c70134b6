#pragma once

#include <optional>
#include <vector>

#include <QFont>
#include <QString>

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// One text of a module view: a title or a detail line.
struct ModuleTextLine {
    QString text;
    // Points at size scale 1; the view scales it through the appearance model.
    double fontSize = 12;
    QFont::Weight weight = QFont::Normal;
    RGBAColor color{};
    // How many lines it may wrap onto before the last is cut with an ellipsis; 0 sets no limit.
    int maximumLines = 1;

    bool operator==(const ModuleTextLine&) const = default;
};

// What a text module view shows: its texts from top to bottom, with an optional symbol before them,
// and the one text read out for all of it.
struct ModuleText {
    std::vector<ModuleTextLine> lines;
    // Drawn in the first line's colour (or its own), as tall as the first line's text; an empty or
    // unknown name keeps its space empty.
    std::optional<QString> symbol{};
    std::optional<RGBAColor> symbolColor{};
    QString accessibleName;
    // Vertical space between two texts, not scaled.
    double lineGap = 2;

    // Texts read out as one element that combines them: those not empty, joined with ", ".
    static ModuleText combining(std::vector<ModuleTextLine> lines);

    bool operator==(const ModuleText&) const = default;
};

}  // namespace nimbrel
