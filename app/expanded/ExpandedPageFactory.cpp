/*
 * Builds the widgets of the expanded island from one environment. The pager asks the function from
 * pages() for a page and gets a widget it owns; the three utility pages wrap a content view made
 * by the functions further down, while the Now page builds itself from the environment. No state
 * is kept here, so a second call makes a second widget. Views made without a parent belong to
 * whoever receives them, and the callbacks handed to them run long after these functions have
 * returned, which decides what each one captures.
 */
#include "app/expanded/ExpandedPageFactory.h"

#include <QPointer>

#include "app/design/PeriodicTickSource.h"
#include "app/expanded/HorizontalScrollerPagingExclusion.h"
#include "app/expanded/MediaDuoView.h"
#include "app/expanded/MediaView.h"
#include "app/expanded/NowPageView.h"
#include "app/expanded/PlainPageView.h"
#include "app/expanded/SystemTimerDurationEditor.h"
#include "app/expanded/UtilityPageView.h"
#include "app/now/NowOverviewView.h"
#include "app/shelf/ShelfWorkspaceView.h"
#include "app/system/SystemStatusView.h"
#include "app/today/AgendaView.h"

namespace nimbrel::ExpandedPageFactory {

// The returned function holds its own copies of the environment and the frames reader, so the
// arguments may go once this returns. HUDPager calls it when it first needs a page and keeps the
// widget, so it runs again for that page only after rebuildPages().
HUDPager::PageFactory pages(const ExpandedHUDEnvironment& environment, ObservableReader<HUDFrames> frames) {
    return [environment, frames](HUDPage page) -> std::unique_ptr<QWidget> {
        switch (page) {
        case HUDPage::now:
            return std::make_unique<NowPageView>(environment, frames);
        case HUDPage::today:
            return std::make_unique<UtilityPageView>(environment.appearance, frames, agendaView(environment));
        // The status view is kept in a variable because it is needed twice: as the page's content
        // and as the receiver of the page's room. The callback holds it as a bare pointer, so the
        // view has to live as long as the page may call back.
        case HUDPage::system: {
            SystemStatusView* const status = systemStatusView(environment);
            auto view = std::make_unique<UtilityPageView>(environment.appearance, frames, status);
            view->followContentRoom([status](int room) { status->setRoom(room); });
            return view;
        }
        case HUDPage::shelf:
            return std::make_unique<UtilityPageView>(environment.appearance, frames, shelfWorkspaceView(environment));
        }
        // Reached only by a value outside the four cases. The pager takes the null pointer as "no
        // page" and puts an empty PlainPageView in its place. With no default label, compilers can
        // warn when a new HUDPage has no case.
        return nullptr;
    };
}

QWidget* nowOverviewView(const ExpandedHUDEnvironment& environment, QWidget* parent) {
    // Designated initializers have to follow the order in which the struct declares its fields, or
    // this no longer compiles. The same holds for the other lists here.
    return new NowOverviewView({.appearance = environment.appearance,
                                .frames = environment.frames,
                                .navigation = environment.navigation,
                                .dispatcher = environment.dispatcher,
                                .continuousClock = environment.continuousClock,
                                .wallClock = environment.wallClock,
                                .mainExecutor = environment.mainExecutor,
                                .hubs = {.calendar = environment.calendarHub,
                                         .toDos = environment.toDoHub,
                                         .fileShelf = environment.fileShelfHub,
                                         .clipboardHistory = environment.clipboardHistoryHub,
                                         .media = environment.mediaHub}},
                               parent);
}

// Only the duo lead gets the duo card; any other lead falls through to the standard card. The duo
// card takes the whole environment, the standard one just the part that moduleViews() gives.
QWidget* mediaHubCard(const ExpandedHUDEnvironment& environment, const MediaContent& content, NowPageLead lead,
                      QWidget* parent) {
    if (lead == NowPageLead::mediaDuoCard) return new MediaDuoView(environment, content, parent);
    return new MediaView(environment.moduleViews(), content, ModuleVariant::full, MediaCardStyle::standard, parent);
}

QWidget* agendaView(const ExpandedHUDEnvironment& environment) {
    TodayPageEnvironment today{
        .store = environment.store,
        .appearance = environment.appearance,
        .dispatcher = environment.dispatcher,
        .frames = environment.frames,
        .continuousClock = environment.continuousClock,
        .wallClock = environment.wallClock,
        .preferences = environment.preferences,
        .calendarHub = environment.calendarHub,
        .toDoHub = environment.toDoHub,
        .startTicks = [&clock = environment.continuousClock,
                       &main = environment.mainExecutor](std::function<void()> onTick) -> std::shared_ptr<void> {
            // Runs when the view asks for ticks, not while it is built, so the clock and the
            // executor, captured by reference, have to be alive then. The handle goes back as
            // shared_ptr<void>, which keeps the tick source's type out of the view's environment.
            return PeriodicTickSource::start(clock, main, AgendaView::refreshPeriod, std::move(onTick));
        }};
    return new AgendaView(std::move(today));
}

SystemStatusView* systemStatusView(const ExpandedHUDEnvironment& environment) {
    return new SystemStatusView(
        {.appearance = environment.appearance,
         .frames = environment.frames,
         .continuousClock = environment.continuousClock,
         .dispatcher = environment.dispatcher,
         .hub = environment.systemStatusHub,
         .systemControls = environment.systemControls,
         .preferences = environment.preferences,
         .timerHub = environment.timerHub,
         .makeDurationEditor = [&appearance = environment.appearance, &frames = environment.frames](
                                   ObservableValue<int>& minutes, std::function<void()> start,
                                   std::function<void()> cancel, QWidget* parent) -> QWidget* {
             // A callback makes the editor, so the status view deals with a plain QWidget and need
             // not know this class. `minutes` is passed on by reference and is the caller's to
             // keep alive; the parent given here owns the editor.
             return new SystemTimerDurationEditor(appearance, frames, minutes, std::move(start), std::move(cancel),
                                                  parent);
         },
         .safeMode = environment.safeMode});
}

QWidget* shelfWorkspaceView(const ExpandedHUDEnvironment& environment) {
    // Both hubs are dereferenced below, so one missing hub is enough for the empty page: files
    // without a clipboard history are not shown alone.
    if (environment.fileShelfHub == nullptr || environment.clipboardHistoryHub == nullptr) {
        return new PlainPageView(HUDPage::shelf, 0);
    }
    // Bound to a local reference so that the callback below captures the navigation model itself
    // and not the environment, which need not outlive this call.
    HUDNavigationModel& navigation = environment.navigation;
    return new ShelfWorkspaceView(
        {.appearance = environment.appearance,
         .frames = environment.frames,
         .navigation = navigation,
         .dispatcher = environment.dispatcher,
         .fileHub = *environment.fileShelfHub,
         .clipboardHub = *environment.clipboardHistoryHub,
         .continuousClock = environment.continuousClock,
         .dropTargeted = environment.shelfDropTargeted,
         .excludeFromPaging = [&navigation](QWidget& scroller, std::string id) -> std::function<void(double)> {
             // The width function can outlive the exclusion. QPointer turns null when the
             // exclusion is deleted, and a width reported after that is dropped instead of
             // reaching a dead object.
             QPointer exclusion(new HorizontalScrollerPagingExclusion(scroller, navigation, std::move(id), 0));
             return [exclusion](double width) {
                 if (exclusion) exclusion->setContentWidth(width);
             };
         }});
}

}  // namespace nimbrel::ExpandedPageFactory
