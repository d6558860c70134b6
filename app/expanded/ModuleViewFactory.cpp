/*
 * Chooses the module view for an event by visiting its content with one overload per content type.
 * Media and calendar views need clocks from the environment, and without them the event is shown
 * by PresentationOnlyModuleView instead. Each view is created with new and handed the given
 * parent; no pointer to it is kept here.
 */
#include "app/expanded/ModuleViewFactory.h"

#include <variant>

#include "app/expanded/BluetoothDeviceView.h"
#include "app/expanded/CalendarView.h"
#include "app/expanded/ConnectivityView.h"
#include "app/expanded/FocusView.h"
#include "app/expanded/MediaView.h"
#include "app/expanded/MessageView.h"
#include "app/expanded/PowerView.h"
#include "app/expanded/PresentationOnlyModuleView.h"
#include "app/expanded/TaskSummaryView.h"
#include "app/expanded/TimerView.h"
#include "app/expanded/VolumeView.h"
#include "core/events/HUDEvent.h"

namespace nimbrel::ModuleViewFactory {
namespace {

// Lives for one visit, so it can hold references. make() fills it by position, and the members
// must keep this order.
struct ModuleViewOf {
    const HUDEvent& event;
    ModuleVariant variant;
    const ModuleViewEnvironment& environment;
    QWidget* parent;

    QWidget* presentationOnly() const {
        return new PresentationOnlyModuleView(environment.appearance, event, variant, parent);
    }

    // Volume, power, connectivity, timer, focus and Bluetooth views are not passed the variant, so
    // a row and a full form construct them alike.
    QWidget* operator()(const VolumeContent& volume) const { return new VolumeView(environment, volume, parent); }
    QWidget* operator()(const PowerContent& power) const { return new PowerView(environment, power, parent); }
    QWidget* operator()(const ConnectivityContent& network) const {
        return new ConnectivityView(environment.appearance, network, parent);
    }
    QWidget* operator()(const TimerContent& timer) const {
        return new TimerView(environment.appearance, timer, parent);
    }
    QWidget* operator()(const FocusContent& focus) const { return new FocusView(environment, focus, parent); }
    // The media card in its standard style, where the environment carries its clocks.
    QWidget* operator()(const MediaContent& media) const {
        // Only the clocks are tested; a missing media hub does not lead to the fallback.
        if (!environment.carriesMediaCard()) return presentationOnly();
        return new MediaView(environment, media, variant, MediaCardStyle::standard, parent);
    }
    // Where the environment carries the calendar's clocks.
    QWidget* operator()(const CalendarContent& calendar) const {
        // Tested apart from the media clocks: with frames and wallClock but no continuousClock,
        // calendar events get their own view while media events fall back.
        if (!environment.carriesCalendar()) return presentationOnly();
        return new CalendarView(environment, calendar, variant, parent);
    }
    QWidget* operator()(const BluetoothAudioContent& device) const {
        // The whole environment goes along, which is how the headphoneArtworkPlaybackActive flag
        // set by ModuleRowView reaches this view.
        return new BluetoothDeviceView(environment, device, parent);
    }

    QWidget* operator()(const TaskContent& tasks) const {
        return new TaskSummaryView(environment.appearance, tasks, variant, parent);
    }
    QWidget* operator()(const MessageContent& message) const {
        return new MessageView(environment.appearance, message, variant, parent);
    }
};

}  // namespace

QWidget* make(const HUDEvent& event, ModuleVariant variant, const ModuleViewEnvironment& environment, QWidget* parent) {
    return std::visit(ModuleViewOf{event, variant, environment, parent}, event.content());
}

}  // namespace nimbrel::ModuleViewFactory
