#pragma once

#include <QWidget>

#include "app/expanded/ModuleVariant.h"
#include "app/expanded/ModuleViewEnvironment.h"

namespace nimbrel {

class HUDEvent;

namespace ModuleViewFactory {

// The module view of the event's content in `variant`, chosen by the content's case. The status
// sources' views (volume, power, network, timer, Focus), the Bluetooth device, the to-do summary, the
// message and the calendar have their views here; media and calendar need their clocks in the
// environment. The status and Bluetooth views have one layout, the row, whatever the variant.
QWidget* make(const HUDEvent& event, ModuleVariant variant, const ModuleViewEnvironment& environment,
              QWidget* parent = nullptr);

}  // namespace ModuleViewFactory
}  // namespace nimbrel
