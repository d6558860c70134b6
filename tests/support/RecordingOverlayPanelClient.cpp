/*
 * Appends each noted request to the record a panel shares with its client, then applies its effect
 * to that record, so a test can check both the order of the calls and the state they led to. The
 * getters read the same record. The client and the panel each hold a shared pointer to it, so it
 * outlives the panel.
 */
#include "tests/support/RecordingOverlayPanelClient.h"

#include <utility>

namespace nimbrel::testing_support {

using Kind = OverlayPanelRequest::Kind;

RecordingOverlayPanel::RecordingOverlayPanel(std::shared_ptr<OverlayPanelRecord> record, bool captureExclusionSupported)
    : record_(std::move(record)), captureExclusionSupported_(captureExclusionSupported) {}

void RecordingOverlayPanel::setFrame(const Rect& frame) {
    note({.kind = Kind::setFrame, .frame = frame});
    record_->frame = frame;
}

void RecordingOverlayPanel::orderFront() {
    note({.kind = Kind::orderFront});
    record_->orderedIn = true;
}

void RecordingOverlayPanel::orderOut() {
    note({.kind = Kind::orderOut});
    record_->orderedIn = false;
    // Ordering the panel in again does not bring the focus back; that takes another makeKey.
    record_->isKey = false;
}

void RecordingOverlayPanel::setInteractionMode(InteractionMode mode) {
    note({.kind = Kind::setInteractionMode, .mode = mode});
    record_->mode = mode;
}

void RecordingOverlayPanel::applyFullscreenBehavior(bool showInFullscreen) {
    note({.kind = Kind::applyFullscreenBehavior, .flag = showInFullscreen});
    record_->showInFullscreen = showInFullscreen;
}

void RecordingOverlayPanel::setExcludedFromScreenCapture(bool excluded) {
    note({.kind = Kind::setExcludedFromScreenCapture, .flag = excluded});
    record_->excludedFromScreenCaptureRequested = excluded;
}

bool RecordingOverlayPanel::isExcludedFromScreenCapture() const {
    return captureExclusionSupported_ && record_->excludedFromScreenCaptureRequested;
}

bool RecordingOverlayPanel::makeKey() {
    // Noted before the check, so a refused attempt is listed too, while the focus state stays as
    // it was.
    note({.kind = Kind::makeKey});
    if (!canBecomeKey() || !record_->orderedIn) {
        return false;
    }
    record_->isKey = true;
    return true;
}

void RecordingOverlayPanel::resignKey() {
    note({.kind = Kind::resignKey});
    record_->isKey = false;
}

void RecordingOverlayPanel::setContentView(std::unique_ptr<QWidget> view) {
    // The flag is worked out before the move below, which leaves `view` null.
    note({.kind = Kind::setContentView, .flag = view != nullptr});
    record_->content = std::move(view);
}

std::unique_ptr<OverlayPanel> RecordingOverlayPanelClient::createPanel(const Rect& frame) {
    auto record = std::make_shared<OverlayPanelRecord>();
    record->frame = frame;
    // Stores a copy of the pointer, since the next line moves the local one into the panel.
    panels.push_back(record);
    return std::make_unique<RecordingOverlayPanel>(std::move(record), captureExclusionSupported);
}

}  // namespace nimbrel::testing_support
