/*
 * Builds the Now page's stack and keeps it in step with the store, the size scale and the hubs. A
 * new event, idle content or scale goes straight to rebuild(), while hub changes and the meeting
 * tick go through refreshLiveActivities(), which rebuilds only if the content derived from fresh
 * inputs differs from shown_. rebuild() sets shown_ first, because makeLead() and applyPadding()
 * read it. The lead, strip and row belong to the current stack, so pointers to them must not be
 * kept across a rebuild.
 */
#include "app/expanded/NowPageView.h"

#include <algorithm>
#include <cmath>

#include <QVBoxLayout>

#include "app/calendar/CalendarHub.h"
#include "app/design/AppearanceModel.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/PeriodicTickSource.h"
#include "app/expanded/ExpandedPageFactory.h"
#include "app/expanded/LiveActivityPresentation.h"
#include "app/expanded/LiveActivityStripView.h"
#include "app/expanded/TransientStatusRowView.h"
#include "app/shell/HUDStore.h"
#include "app/sources/MediaHub.h"
#include "app/sources/TimerHub.h"

namespace nimbrel {
namespace {

// A count in whole minutes is then at most about 30 s behind.
constexpr Duration meetingRefreshPeriod = Duration::seconds(30);

}  // namespace

NowPageView::NowPageView(const ExpandedHUDEnvironment& environment, ObservableReader<HUDFrames> frames, QWidget* parent)
    : PaddedPageView(parent), environment_(environment), frames_(frames) {
    setAccessibleName(accessibilityLabel(HUDPage::now));
    rebuild();
    observations_.push_back(environment_.store.activeEvent().addObserver([this](const auto&) { rebuild(); }));
    observations_.push_back(environment_.store.idleContent().addObserver([this](IdleContent) { rebuild(); }));
    observations_.push_back(environment_.appearance.sizeScale().addObserver([this](double) { rebuild(); }));
    // What is live changes the strip's chips in place, and the page only when it changes what it shows.
    const auto refreshOnChange = [this](auto value) {
        observations_.push_back(value.addObserver([this](const auto&) { refreshLiveActivities(); }));
    };
    // A hub may be null; its values are then not observed.
    if (const CalendarHub* calendar = environment_.calendarHub) {
        refreshOnChange(calendar->sourceState());
        refreshOnChange(calendar->next());
    }
    if (const TimerHub* timer = environment_.timerHub) {
        refreshOnChange(timer->snapshot());
        refreshOnChange(timer->remaining());
    }
    if (const MediaHub* media = environment_.mediaHub) refreshOnChange(media->content());
    // New frames change only the paddings, so the stack is kept.
    observations_.push_back(frames_.addObserver([this](const HUDFrames&) { applyPadding(); }));
}

NowPageInputs NowPageView::gather() const {
    return NowPageGathering::gather(environment_.store, environment_.wallClock, environment_.liveActivityHubs());
}

void NowPageView::refreshLiveActivities() {
    const NowPageInputs inputs = gather();
    // If a track starts while nothing played, the lead turns from overview to a media card and the
    // stack is built anew. If one track follows another, the content compares equal and only the
    // strip gets the new inputs.
    if (NowPagePresentation::content(inputs) != shown_) {
        rebuild();
        return;
    }
    // Null while the page shows no strip.
    if (strip_) strip_->setInputs(inputs.strip);
    followMeetingCountdown(inputs.strip);
}

void NowPageView::followMeetingCountdown(const LiveActivityStripInputs& inputs) {
    // A meeting's chip counts down in minutes while nothing else changes: the strip is read again every
    // 30 s while it shows one.
    const std::vector<LiveActivityKind> kinds = LiveActivityPresentation::kinds(inputs);
    // Without a strip there is no chip to keep current, so a meeting among the kinds is not
    // enough.
    const bool counting = strip_ && std::find(kinds.begin(), kinds.end(), LiveActivityKind::meeting) != kinds.end();
    if (!counting) {
        meetingTicks_.reset();
    } else if (!meetingTicks_) {
        // A source that already runs is kept, so refreshes with other causes do not start its
        // period over.
        meetingTicks_ = PeriodicTickSource::start(environment_.continuousClock, environment_.mainExecutor,
                                                  meetingRefreshPeriod, [this] { refreshLiveActivities(); });
    }
}

void NowPageView::rebuild() {
    const NowPageInputs inputs = gather();
    shown_ = NowPagePresentation::content(inputs);
    // The stack has no parent until setContent() adds it to the page's layout, which makes it a
    // child of the page.
    auto* stack = new QWidget;
    auto* layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(
        static_cast<int>(std::lround(ExpandedHUDLayout::nowStackSpacing(environment_.appearance.sizeScale().value()))));
    lead_ = makeLead(inputs, stack);
    layout->addWidget(lead_);
    // The old strip goes with the old stack, so the pointer is cleared even when no new strip
    // follows.
    strip_ = nullptr;
    if (shown_.showsStrip) {
        strip_ =
            new LiveActivityStripView(environment_.appearance, environment_.frames, environment_.navigation, stack);
        strip_->setInputs(inputs.strip);
        layout->addWidget(strip_);
    }
    statusRow_ = nullptr;
    if (shown_.showsStatusRow) {
        // showsStatusRow is true only when activeEvent holds a value, so it can be dereferenced
        // here.
        statusRow_ = new TransientStatusRowView(environment_.moduleViews(), environment_.frames,
                                                environment_.dispatcher, *inputs.activeEvent, stack);
        layout->addWidget(statusRow_);
    }
    // A button of the old row may be the one being pressed: setContent deletes the old stack later.
    setContent(stack);
    // The paddings depend on showsMedia, showsDuoCard and the scale, which may all have changed.
    applyPadding();
    followMeetingCountdown(inputs.strip);
}

QWidget* NowPageView::makeLead(const NowPageInputs& inputs, QWidget* parent) {
    switch (shown_.lead) {
    case NowPageLead::mediaCard:
    case NowPageLead::mediaDuoCard:
        return ExpandedPageFactory::mediaHubCard(environment_, *inputs.strip.media, shown_.lead, parent);
    case NowPageLead::overview:
        break;
    }
    return ExpandedPageFactory::nowOverviewView(environment_, parent);
}

void NowPageView::applyPadding() {
    const HUDFrames& frames = frames_.value();
    const double scale = environment_.appearance.sizeScale().value();
    setPadding(shown_.showsMedia
                   ? ExpandedHUDLayout::nowMediaPadding(frames, scale, shown_.showsDuoCard)
                   : ExpandedHUDLayout::utilityPadding(frames, scale, ExpandedHUDLayout::pageWidth(frames)));
}

}  // namespace nimbrel
