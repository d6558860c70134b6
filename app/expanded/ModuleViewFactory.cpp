#include "app/expanded/ModuleViewFactory.h"

#include <variant>

#include "app/expanded/MessageView.h"
#include "app/expanded/PresentationOnlyModuleView.h"
#include "app/expanded/TaskSummaryView.h"
#include "core/events/HUDEvent.h"

namespace nimbrel::ModuleViewFactory {
namespace {

struct ModuleViewOf {
    const HUDEvent& event;
    ModuleVariant variant;
    const AppearanceModel& appearance;
    QWidget* parent;

    QWidget* presentationOnly() const { return new PresentationOnlyModuleView(appearance, event, variant, parent); }

    // The views of the status sources: VolumeView, PowerView, ConnectivityView, TimerView, FocusView.
    QWidget* operator()(const VolumeContent&) const { return presentationOnly(); }
    QWidget* operator()(const PowerContent&) const { return presentationOnly(); }
    QWidget* operator()(const ConnectivityContent&) const { return presentationOnly(); }
    QWidget* operator()(const TimerContent&) const { return presentationOnly(); }
    QWidget* operator()(const FocusContent&) const { return presentationOnly(); }
    // MediaView, in its standard card style.
    QWidget* operator()(const MediaContent&) const { return presentationOnly(); }
    // CalendarView.
    QWidget* operator()(const CalendarContent&) const { return presentationOnly(); }
    // BluetoothDeviceView.
    QWidget* operator()(const BluetoothAudioContent&) const { return presentationOnly(); }

    QWidget* operator()(const TaskContent& tasks) const {
        return new TaskSummaryView(appearance, tasks, variant, parent);
    }
    QWidget* operator()(const MessageContent& message) const {
        return new MessageView(appearance, message, variant, parent);
    }
};

}  // namespace

QWidget* make(const HUDEvent& event, ModuleVariant variant, const AppearanceModel& appearance, QWidget* parent) {
    return std::visit(ModuleViewOf{event, variant, appearance, parent}, event.content());
}

}  // namespace nimbrel::ModuleViewFactory
