#pragma once

#include <QWidget>
#include <functional>

#include "app/shell/SettingsBinding.h"
#include "core/concurrency/Subscription.h"

class QCheckBox;
class QLabel;

namespace nimbrel {

class LaunchAtLoginService;

// The autostart entry's row: the "Launch at login" switch over the stored wish, a badge with what the
// desktop says of the autostart entry, a note when it cannot be used, and a warning with "Try again" after a
// failed reconciliation. The switch only writes the wish; the program reconciles the autostart entry. The
// row asks the service to read the desktop's state again when it comes into view and whenever the
// program becomes active while it is shown.
class LaunchAtLoginRow : public QWidget {
public:
    LaunchAtLoginRow(LaunchAtLoginService& service, SettingsBinding<bool> desired, QWidget* parent = nullptr);

    void refresh();
    const QCheckBox& toggle() const { return *toggle_; }
    const QLabel& badge() const { return *badge_; }
    bool showsNote() const;
    bool showsFailure() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    LaunchAtLoginService& service_;
    SettingsBinding<bool> desired_;
    std::function<void()> refreshToggle_;
    QCheckBox* toggle_;
    QLabel* badge_;
    QLabel* note_;
    QWidget* failure_;
    Subscription revisionObservation_;
    Subscription failureObservation_;
};

}  // namespace nimbrel
