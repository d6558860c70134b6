#include "app/expanded/NowPageView.h"

#include <cmath>

#include <QVBoxLayout>

#include "app/calendar/CalendarHub.h"
#include "app/design/AppearanceModel.h"
#include "app/design/HUDNavigationModel.h"
#include "app/expanded/ExpandedPageFactory.h"
#include "app/expanded/LiveActivityStripView.h"
#include "app/expanded/ModuleViewFactory.h"
#include "app/expanded/TransientStatusRowView.h"
#include "app/shell/HUDStore.h"

namespace nimbrel {

NowPageView::NowPageView(const ExpandedHUDEnvironment& environment, ObservableReader<HUDFrames> frames, QWidget* parent)
    : PaddedPageView(parent), environment_(environment), frames_(frames) {
    setAccessibleName(accessibilityLabel(HUDPage::now));
    rebuild();
    eventObservation_ = environment_.store.activeEvent().addObserver([this](const auto&) { rebuild(); });
    idleObservation_ = environment_.store.idleContent().addObserver([this](IdleContent) { rebuild(); });
    scaleObservation_ = environment_.appearance.sizeScale().addObserver([this](double) { rebuild(); });
    if (const CalendarHub* calendar = environment_.calendarHub) {
        calendarObservation_ = calendar->sourceState().addObserver([this](CalendarHub::SourceState) {
            const NowPageInputs inputs = NowPageGathering::gather(environment_.store, environment_.wallClock,
                                                                  environment_.mediaHub, environment_.calendarHub);
            if (NowPagePresentation::content(inputs) != shown_) rebuild();
        });
    }
    framesObservation_ = frames_.addObserver([this](const HUDFrames&) { applyPadding(); });
}

void NowPageView::rebuild() {
    const NowPageInputs inputs = NowPageGathering::gather(environment_.store, environment_.wallClock,
                                                          environment_.mediaHub, environment_.calendarHub);
    shown_ = NowPagePresentation::content(inputs);
    auto* stack = new QWidget;
    auto* layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(
        static_cast<int>(std::lround(ExpandedHUDLayout::nowStackSpacing(environment_.appearance.sizeScale().value()))));
    lead_ = makeLead(inputs, stack);
    layout->addWidget(lead_);
    strip_ = nullptr;
    if (shown_.showsStrip) {
        strip_ =
            new LiveActivityStripView(environment_.appearance, environment_.frames, environment_.navigation, stack);
        strip_->setInputs(inputs.strip);
        layout->addWidget(strip_);
    }
    statusRow_ = nullptr;
    if (shown_.showsStatusRow) {
        statusRow_ = new TransientStatusRowView(environment_.moduleViews(), environment_.frames,
                                                environment_.dispatcher, *inputs.activeEvent, stack);
        layout->addWidget(statusRow_);
    }
    // A button of the old row may be the one being pressed: setContent deletes the old stack later.
    setContent(stack);
    applyPadding();
}

QWidget* NowPageView::makeLead(const NowPageInputs& inputs, QWidget* parent) {
    switch (shown_.lead) {
    case NowPageLead::mediaCard:
    case NowPageLead::mediaDuoCard:
        return ExpandedPageFactory::mediaHubCard(environment_, *inputs.strip.media, shown_.lead, parent);
    case NowPageLead::eventMediaCard:
        return ModuleViewFactory::make(*inputs.activeEvent, ModuleVariant::full, environment_.moduleViews(), parent);
    case NowPageLead::overview:
        break;
    }
    return ExpandedPageFactory::nowOverviewView(parent);
}

void NowPageView::applyPadding() {
    const HUDFrames& frames = frames_.value();
    const double scale = environment_.appearance.sizeScale().value();
    setPadding(shown_.showsMedia
                   ? ExpandedHUDLayout::nowMediaPadding(frames, scale, shown_.showsDuoCard)
                   : ExpandedHUDLayout::utilityPadding(frames, scale, ExpandedHUDLayout::pageWidth(frames)));
}

}  // namespace nimbrel
