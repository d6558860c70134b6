#include "app/expanded/UtilityPageView.h"

#include "app/design/AppearanceModel.h"

namespace nimbrel {

UtilityPageView::UtilityPageView(const AppearanceModel& appearance, ObservableReader<HUDFrames> frames,
                                 QWidget* content, QWidget* parent)
    : PaddedPageView(parent), appearance_(appearance), frames_(frames) {
    setContent(content);
    setAccessibleName(content->accessibleName());
    applyPadding();
    scaleObservation_ = appearance_.sizeScale().addObserver([this](double) { applyPadding(); });
    framesObservation_ = frames_.addObserver([this](const HUDFrames&) { applyPadding(); });
}

void UtilityPageView::applyPadding() {
    const HUDFrames& frames = frames_.value();
    setPadding(ExpandedHUDLayout::utilityPadding(frames, appearance_.sizeScale().value(),
                                                 ExpandedHUDLayout::pageWidth(frames)));
}

}  // namespace nimbrel
