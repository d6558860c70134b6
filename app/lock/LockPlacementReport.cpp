/*
 * Describes where the lock card stands on its screen as a short text and hands it to a background
 * writer. A placement that rounds to the text last asked for is dropped before it reaches the
 * writer.
 */
#include "app/lock/LockPlacementReport.h"

#include <cmath>
#include <utility>

namespace nimbrel {

namespace {

std::string placementPixels(double value) {
    return std::to_string(std::lround(value));
}

}  // namespace

LockPlacementReport::LockPlacementReport(const std::filesystem::path& directory,
                                         std::shared_ptr<BackgroundFileWriter> writer)
    : file_(directory / fileName), writer_(std::move(writer)) {}

void LockPlacementReport::record(const Rect& screen, const Rect& card) {
    std::string report = text(screen, card);
    if (report == asked_) return;
    // Kept before the text is moved away, whatever the write's outcome will be.
    asked_ = report;
    writer_->write(file_, std::move(report), outcome_);
}

// With the screen's top at 1080 and the card's at 264, the vertical offset reads 816.
std::string LockPlacementReport::text(const Rect& screen, const Rect& card) {
    // X11 counts down from the top: the card's top edge lies this far below the screen's.
    return "card window: override-redirect, stacked above other windows\n"
           "screen: " +
           placementPixels(screen.width) + "x" + placementPixels(screen.height) +
           "\ncard: " + placementPixels(card.width) + "x" + placementPixels(card.height) + "+" +
           placementPixels(card.x - screen.x) + "+" + placementPixels(screen.maxY() - card.maxY()) + " on that screen";
}

}  // namespace nimbrel
