#pragma once

namespace nimbrel {

class AppEnvironment;
class SettingsPaneCatalogue;

// Adds the Sources, Privacy and Diagnostics panes, bound to the sources, the permission centre and the
// diagnostics report of the root.
void addSourcePages(AppEnvironment& root, SettingsPaneCatalogue& panes);

}  // namespace nimbrel
