#pragma once

#include <QColor>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/settings/SettingsChoiceGrid.h"
#include "app/settings/SettingsStyleTile.h"
#include "app/shell/SettingsBinding.h"
#include "core/settings/CaseNames.h"

namespace nimbrel {

// A grid of style tiles, one per choice, over a binding: the tile of the bound value is selected (none
// when the value is not among the choices) and a click writes its choice, also when it is already the
// bound one. refresh() shows the bound value again without writing anything.
class SettingsStylePicker : public QWidget {
public:
    // The grid of pickers: tiles at least 120 points wide, 12 apart, in at most three columns.
    static constexpr SettingsChoiceGridGeometry gridGeometry{120, 12, 3};

    template <typename Choice>
    SettingsStylePicker(SettingsBinding<Choice> selection, const std::vector<Choice>& choices,
                        const std::function<QString(Choice)>& title, QColor previewBackground,
                        const std::function<QWidget*(Choice)>& preview, QWidget* parent = nullptr)
        : QWidget(parent) {
        auto* grid = new SettingsChoiceGrid(gridGeometry, this);
        grid->setContentsMargins(0, 4, 0, 4);
        for (const Choice choice : choices) {
            auto* tile = new SettingsStyleTile(
                title(choice), previewBackground, preview(choice), [selection, choice] { selection.set(choice); },
                this);
            grid->addWidget(tile);
            tiles_.push_back(tile);
        }
        selectedIndex_ = [selection, choices]() -> std::ptrdiff_t {
            const auto found = std::find(choices.begin(), choices.end(), selection.get());
            return found == choices.end() ? -1 : found - choices.begin();
        };
        refresh();
    }

    // Over every case of the choice type, in declaration order.
    template <NamedCases Choice>
    SettingsStylePicker(SettingsBinding<Choice> selection, const std::function<QString(Choice)>& title,
                        QColor previewBackground, const std::function<QWidget*(Choice)>& preview,
                        QWidget* parent = nullptr)
        : SettingsStylePicker(selection, casesOf<Choice>(), title, previewBackground, preview, parent) {}

    void refresh();
    const std::vector<SettingsStyleTile*>& tiles() const { return tiles_; }

private:
    template <NamedCases Choice>
    static std::vector<Choice> casesOf() {
        const auto cases = allCases<Choice>();
        return {cases.begin(), cases.end()};
    }

    std::vector<SettingsStyleTile*> tiles_;
    std::function<std::ptrdiff_t()> selectedIndex_;
};

}  // namespace nimbrel
