#pragma once

namespace nimbrel {

class AppEnvironment;
class SettingsPaneCatalogue;

// Adds the feature pages (Displays, the notification pages, Now Playing, Calendar, Shelf) to the
// settings window's catalogue, each reaching what it reads of the program through the registry, and
// returns the General pane's system-integration sections through `addSystemIntegrationSections`.
void addFeatureSettingsPages(AppEnvironment& root, SettingsPaneCatalogue& panes);

}  // namespace nimbrel
