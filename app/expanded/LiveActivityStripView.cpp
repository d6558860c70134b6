/*
 * Keeps a row of chip widgets matched to the latest inputs and to the selection held by the
 * navigation model. New inputs and a changed selection both lead to refreshChips, which updates
 * the chips in place when the kinds are the same and rebuilds the row otherwise. A press goes to
 * the navigation model, and a changed selection comes back through the observer.
 */
#include "app/expanded/LiveActivityStripView.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/HUDNavigationModel.h"
#include "app/design/NimbrelLocalization.h"
#include "app/expanded/LiveActivityChip.h"
#include "app/expanded/LiveActivityChipLook.h"
#include "app/expanded/LiveActivityNavigation.h"
#include "app/expanded/LiveActivityPresentation.h"

namespace nimbrel {

LiveActivityStripView::LiveActivityStripView(const AppearanceModel& appearance, FrameClock& clock,
                                             HUDNavigationModel& navigation, QWidget* parent)
    : QWidget(parent),
      appearance_(appearance),
      clock_(clock),
      navigation_(navigation),
      scroller_(new QScrollArea(this)),
      content_(new QWidget),
      row_(new QHBoxLayout(content_)) {
    setAccessibleName(NimbrelLocalization::text("Live activities"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroller_);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content fills the view when there is room. The chips' minimum size equals their size
    // hint, so a row that is too long overflows and scrolls instead of squeezing them.
    scroller_->setWidgetResizable(true);
    // As tall as the chips, however tall a scroll area would like to be.
    scroller_->setMinimumSize(0, 0);
    row_->setContentsMargins(0, 0, 0, 0);
    // Takes up the spare width at the end, which keeps the chips at the left; chips are inserted
    // before it.
    row_->addStretch(1);
    scroller_->setWidget(content_);
    // The island's own background shows through (setWidget turns the content's filling on).
    scroller_->viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    applyScale(appearance_.sizeScale().value());
    scaleObservation_ = appearance_.sizeScale().addObserver([this](double scale) { applyScale(scale); });
    selectionObservation_ = navigation_.selectedLiveActivity().addObserver(
        [this](const std::optional<LiveActivityKind>&) { refreshChips(); });
}

void LiveActivityStripView::setInputs(const LiveActivityStripInputs& inputs) {
    // Kept because a changed selection and a press on a chip both read the inputs again later.
    inputs_ = inputs;
    refreshChips();
}

void LiveActivityStripView::refreshChips() {
    const std::vector<LiveActivityChipContent> wanted =
        LiveActivityPresentation::chips(inputs_, navigation_.selectedLiveActivity().value());
    // The range ends of both sides are given, so a different number of chips also counts as
    // different.
    const bool sameKinds = std::equal(
        wanted.begin(), wanted.end(), chips_.begin(), chips_.end(),
        [](const LiveActivityChipContent& chip, const LiveActivityChip* shown) { return chip.kind == shown->kind(); });
    if (sameKinds) {
        for (std::size_t index = 0; index < wanted.size(); ++index)
            chips_[index]->setContent(wanted[index]);
        return;
    }
    // A chip may be asking for this change from its own press: it goes once that press is over.
    for (LiveActivityChip* chip : chips_) {
        chip->hide();
        chip->deleteLater();
    }
    // Emptied at once, so chips() and the next comparison do not see the chips that are still
    // waiting for deletion.
    chips_.clear();
    for (const LiveActivityChipContent& chipContent : wanted) {
        auto* chip = new LiveActivityChip(appearance_, clock_, chipContent, content_);
        // The kind is captured by value because chipContent ends with the loop; inputs_ is read at
        // the press, so the newest inputs decide where it leads.
        connect(chip, &QAbstractButton::clicked, this,
                [this, kind = chipContent.kind] { LiveActivityNavigation::open(navigation_, kind, inputs_); });
        // The index is the number of new chips so far: the first goes to 0, the second to 1, ahead
        // of hidden old chips and the stretch.
        row_->insertWidget(static_cast<int>(chips_.size()), chip, 0, Qt::AlignVCenter);
        chips_.push_back(chip);
    }
    updateGeometry();
}

void LiveActivityStripView::applyScale(double sizeScale) {
    // The layout takes whole pixels, so the scaled gap is rounded to the nearest one.
    row_->setSpacing(static_cast<int>(std::round(LiveActivityChipLook::chipSpacing.at(sizeScale))));
    updateGeometry();
}

QSize LiveActivityStripView::sizeHint() const {
    const QSize chipsSize = content_->sizeHint();
    // Never lower than one chip's minimum height, even while the row is empty.
    const int height =
        std::max(chipsSize.height(),
                 static_cast<int>(std::ceil(LiveActivityChipLook::minimumHeight.at(appearance_.sizeScale().value()))));
    return {chipsSize.width(), height};
}

QSize LiveActivityStripView::minimumSizeHint() const {
    // A width of 0 lets the strip be narrower than its chips, which then scroll; the height is not
    // given up.
    return {0, sizeHint().height()};
}

}  // namespace nimbrel
