#pragma once

#include <QWidget>

#include "app/expanded/ModuleVariant.h"

namespace nimbrel {

class AppearanceModel;
class HUDEvent;

namespace ModuleViewFactory {

// The module view of the event's content in `variant`, chosen by the content's case. The to-do
// summary and the message have their views here; every other case is shown by
// PresentationOnlyModuleView until its subsystem's view exists (volume, power, connectivity, Focus and
// timer from the status sources, media, calendar, Bluetooth), each named in its own branch so that it
// can be replaced alone.
QWidget* make(const HUDEvent& event, ModuleVariant variant, const AppearanceModel& appearance,
              QWidget* parent = nullptr);

}  // namespace ModuleViewFactory
}  // namespace nimbrel
