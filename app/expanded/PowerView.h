#pragma once

#include "app/expanded/ModuleViewEnvironment.h"
#include "app/expanded/PowerPresentation.h"
#include "app/expanded/StatusRowView.h"

namespace nimbrel {

// The module view of a power event: the percentage or power source over the state, then the battery's
// level bar, as the battery notification preferences allow. Read out as "Power" with both texts.
class PowerView : public StatusRowView {
    Q_OBJECT
public:
    PowerView(const ModuleViewEnvironment& environment, const PowerContent& content, QWidget* parent = nullptr);

    const PowerRowPresentation& presentation() const { return presentation_; }

private:
    void rebuild() override;

    const HUDPreferencesModel* preferences_;
    PowerContent content_;
    PowerRowPresentation presentation_;
};

}  // namespace nimbrel
