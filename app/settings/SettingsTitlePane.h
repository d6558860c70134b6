#pragma once

#include <QWidget>

#include "core/settings/SettingsTab.h"

namespace nimbrel {

// The pane of a tab whose own pane is not in the catalogue: the tab's title, and nothing else.
class SettingsTitlePane final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsTitlePane(SettingsTab tab, QWidget* parent = nullptr);
};

}  // namespace nimbrel
