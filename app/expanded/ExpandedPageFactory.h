#pragma once

#include "app/expanded/ExpandedHUDEnvironment.h"
#include "app/expanded/HUDPager.h"
#include "app/expanded/NowPagePresentation.h"

namespace nimbrel {

class SystemStatusView;

// The views of the expanded island's four pages. The Today, System and File Shelf pages are views of
// later subsystems; until each exists, its function below gives an empty
// view with no height of its own (the page then takes the pager's least height), and the subsystem's
// issue replaces that one function.
namespace ExpandedPageFactory {

// The pager's page factory: the Now page, and the utility pages of the other three.
HUDPager::PageFactory pages(const ExpandedHUDEnvironment& environment, ObservableReader<HUDFrames> frames);

// The Now page's overview when nothing plays.
QWidget* nowOverviewView(const ExpandedHUDEnvironment& environment, QWidget* parent);
// The media hub's content as the full standard media card, or, for the duo lead, the duo card: the
// media card in its duo style beside the rest of today's calendar.
QWidget* mediaHubCard(const ExpandedHUDEnvironment& environment, const MediaContent& content, NowPageLead lead,
                      QWidget* parent);
// The Today page: the day's agenda, the event quick-add form and the to-dos, read again every 30 s on
// the continuous clock.
QWidget* agendaView(const ExpandedHUDEnvironment& environment);
// The System page: the headset, audio output and volume, Wi-Fi and the computer's status, and the timers;
// the pages' factory tells it the room its page has.
SystemStatusView* systemStatusView(const ExpandedHUDEnvironment& environment);
// The File Shelf page's files and clipboard history (the shelf's ShelfWorkspaceView), with the pager
// kept from turning over the strips while they scroll; an empty page without the two hubs.
QWidget* shelfWorkspaceView(const ExpandedHUDEnvironment& environment);

}  // namespace ExpandedPageFactory
}  // namespace nimbrel
