/*
 * Each refresh runs before it is stored, so its control starts up to date; later schema
 * notifications rerun the list in the order of adding.
 */
#include "app/settings/SettingsPaneRefresh.h"

namespace nimbrel {

SettingsPaneRefresh::SettingsPaneRefresh(ObservableReader<SettingsSchema> schema)
    : observation_(schema.addObserver([this](const SettingsSchema&) { refreshAll(); })) {}

void SettingsPaneRefresh::add(std::function<void()> refresh) {
    refresh();
    refreshes_.push_back(std::move(refresh));
}

void SettingsPaneRefresh::refreshAll() const {
    for (const auto& refresh : refreshes_)
        refresh();
}

}  // namespace nimbrel
