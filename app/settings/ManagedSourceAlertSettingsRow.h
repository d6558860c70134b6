#pragma once

#include <functional>

#include <QWidget>

namespace nimbrel {

// Stands in place of a source's switch while the system's own indicators take its alerts: the feature's
// name with its state in this profile, a sentence on what still works, and a button to the alert
// profile. The texts come localized.
class ManagedSourceAlertSettingsRow final : public QWidget {
public:
    ManagedSourceAlertSettingsRow(const QString& title, const QString& status, const QString& detail,
                                  std::function<void()> reviewIntegration, QWidget* parent = nullptr);
};

}  // namespace nimbrel
