#pragma once

#include <functional>
#include <vector>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"
#include "core/settings/SettingsSchema.h"

namespace nimbrel {

// The refreshes of one pane's controls, run once when the pane is built and again after every change
// of the settings document, from wherever it came. A pane owns it as a member, so that the observation
// ends before the pane's widgets go.
class SettingsPaneRefresh {
public:
    explicit SettingsPaneRefresh(ObservableReader<SettingsSchema> schema);

    void add(std::function<void()> refresh);
    void refreshAll() const;

private:
    std::vector<std::function<void()>> refreshes_;
    Subscription observation_;
};

}  // namespace nimbrel
