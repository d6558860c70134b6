#include "app/expanded/UtilityPageView.h"

#include <cmath>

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

void UtilityPageView::followContentRoom(std::function<void(int)> handler) {
    roomHandler_ = std::move(handler);
    roomHandler_(contentRoom());
}

void UtilityPageView::applyPadding() {
    const HUDFrames& frames = frames_.value();
    setPadding(ExpandedHUDLayout::utilityPadding(frames, appearance_.sizeScale().value(),
                                                 ExpandedHUDLayout::pageWidth(frames)));
    if (roomHandler_) roomHandler_(contentRoom());
}

int UtilityPageView::contentRoom() const {
    // The pager scrolls a page taller than its most height; the page is the content and its paddings,
    // each rounded to whole points as laid out.
    const double room = std::floor(ExpandedHUDLayout::maximumHeight(frames_.value()));
    return static_cast<int>(room) - static_cast<int>(std::lround(padding().top)) -
           static_cast<int>(std::lround(padding().bottom));
}

}  // namespace nimbrel
