#pragma once

#include <optional>

#include "app/expanded/ModuleTextView.h"
#include "app/expanded/ModuleViewEnvironment.h"
#include "core/events/FocusContent.h"
#include "core/settings/NotificationSettings.h"

namespace nimbrel {

// The module view of a Focus change: the Focus's name over "On" or "Off"; with the name hidden by the
// user, the status alone in the name's place. Read out as the name and the status, whatever is shown. A
// name that already says the status ("Focus Off") is shown and read out without it.
class FocusView : public ModuleTextView {
    Q_OBJECT
public:
    FocusView(const ModuleViewEnvironment& environment, const FocusContent& content, QWidget* parent = nullptr);

    // `focus` is absent without a preferences model: the name shows.
    static ModuleText textOf(const FocusContent& content, const std::optional<FocusNotificationSettings>& focus);

private:
    Subscription preferencesObservation_;
};

}  // namespace nimbrel
