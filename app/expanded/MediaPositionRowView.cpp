/*
 * Shows where a track stands and turns a committed drag on the bar into a seek. refresh() reads
 * the position through the given function and writes both labels and the bar from one result, so
 * they agree with each other. A timer repeats it, and updateTicking() decides whether that timer
 * runs whenever the track or the visibility changes.
 */
#include "app/expanded/MediaPositionRowView.h"

#include <cmath>

#include <QHBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/expanded/MediaCardPresentation.h"
#include "app/expanded/ScrubBar.h"

namespace nimbrel {
namespace {

// About 30 refreshes a second.
constexpr int frameMilliseconds = 33;

QLabel* timeLabel(const QFont& font, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(DesignTokens::textSecondary));
    label->setPalette(palette);
    return label;
}

}  // namespace

MediaPositionRowView::MediaPositionRowView(const AppearanceModel& appearance, FrameClock& clock,
                                           const MediaContent& track, double horizontalInset,
                                           std::function<double()> position, std::function<void(double seconds)> seek,
                                           QWidget* parent)
    : QWidget(parent), appearance_(appearance), track_(track), position_(std::move(position)) {
    const double m = mediaScale(appearance_.sizeScale().value());
    const QFont font = scaledMediaFont(appearance_, 9.5, QFont::Medium);
    elapsed_ = timeLabel(font, Qt::AlignLeft, this);
    remaining_ = timeLabel(font, Qt::AlignRight, this);
    // A commit seeks within the track reported last.
    bar_ = new ScrubBar(
        appearance_, clock, {},
        [this, seek = std::move(seek)](double fraction) {
            // The length is read from track_ at the time of the commit, so a bar that outlived a
            // setTrack() seeks by the new track: a fraction of 0.25 in 200 seconds means second
            // 50.
            seek(MediaCardPresentation::seekSeconds(fraction, track_.durationSeconds.value_or(0)));
        },
        this);
    auto* layout = new QHBoxLayout(this);
    const int inset = static_cast<int>(std::lround(horizontalInset * m));
    layout->setContentsMargins(inset, 0, inset, 0);
    layout->setSpacing(static_cast<int>(std::lround(8 * m)));
    layout->addWidget(elapsed_);
    layout->addWidget(bar_, 1);
    layout->addWidget(remaining_);
    ticker_.setInterval(frameMilliseconds);
    connect(&ticker_, &QTimer::timeout, this, &MediaPositionRowView::refresh);
    // Fills the labels and the bar before the first show; it needs all three to exist.
    refresh();
}

// If no row can be made for the track, the widgets keep what they showed last.
void MediaPositionRowView::refresh() {
    const double m = mediaScale(appearance_.sizeScale().value());
    const auto row = MediaCardPresentation::positionRow(track_, position_(), m);
    if (!row) return;
    elapsed_->setText(row->elapsed);
    remaining_->setText(row->remaining);
    // The minimum widths, rounded up, keep the bar from shifting as the digits change.
    elapsed_->setMinimumWidth(static_cast<int>(std::ceil(row->elapsedMinimumWidth)));
    remaining_->setMinimumWidth(static_cast<int>(std::ceil(row->remainingMinimumWidth)));
    bar_->setFraction(row->fraction);
    bar_->setAccessibleElement(NimbrelLocalization::text("Playback position"), row->elapsed);
}

// The track is stored first, as both calls after it read it. Refreshing here also updates a paused
// track, whose timer stands still.
void MediaPositionRowView::setTrack(const MediaContent& track) {
    track_ = track;
    refresh();
    updateTicking();
}

void MediaPositionRowView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTicking();
}

void MediaPositionRowView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTicking();
}

// Qt has already updated isVisible() when it sends a show or hide event, so the handlers can rely
// on it here. Starting a running timer only begins its interval anew.
void MediaPositionRowView::updateTicking() {
    if (MediaCardPresentation::isPlaying(track_) && isVisible()) {
        ticker_.start();
    } else {
        ticker_.stop();
    }
}

}  // namespace nimbrel
