#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "app/settings/SourceReadinessPolicy.h"

class QVBoxLayout;

namespace nimbrel {

class SettingsStatusLine;

// The setup check: a summary line, a note that nothing is read or requested, and one row per enabled
// source with its state and, where something can be fixed, a button to the page that fixes it.
class SourceReadinessList final : public QWidget {
public:
    explicit SourceReadinessList(std::function<void(SettingsTab)> review, QWidget* parent = nullptr);

    // Shows the entries anew: in safe mode only its sentence, while refreshing "Checking setup…".
    void setEntries(const std::vector<SourceReadinessItem>& items, bool safeMode, bool isRefreshing);

private:
    std::function<void(SettingsTab)> review_;
    SettingsStatusLine* summary_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
};

}  // namespace nimbrel
