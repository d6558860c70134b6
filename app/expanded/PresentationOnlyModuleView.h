#pragma once

#include "app/expanded/ModuleTextView.h"
#include "app/expanded/ModuleVariant.h"

namespace nimbrel {

class HUDEvent;

// The stand-in for a module view that its subsystem has not built yet: the content's module
// presentation only, its short label with its symbol before it (in a row whose badge already shows
// the symbol, the label alone), read out as its spoken label. ModuleViewFactory uses it for each such
// content kind until that kind's own view replaces it.
class PresentationOnlyModuleView : public ModuleTextView {
    Q_OBJECT
public:
    PresentationOnlyModuleView(const AppearanceModel& appearance, const HUDEvent& event, ModuleVariant variant,
                               QWidget* parent = nullptr);

    static ModuleText textOf(const HUDEvent& event, ModuleVariant variant);
};

}  // namespace nimbrel
