#pragma once

#include <memory>
#include <vector>

#include <QPainterPath>
#include <QWidget>

#include "platform/overlay/OverlayPanelClient.h"

namespace nimbrel::testing_support {

// What a recording panel was asked, in order.
struct OverlayPanelRequest {
    enum class Kind {
        setFrame,
        orderFront,
        orderOut,
        setInteractionMode,
        applyFullscreenBehavior,
        setExcludedFromScreenCapture,
        makeKey,
        resignKey,
        setContentView,
    };
    Kind kind;
    // The frame of setFrame, the mode of setInteractionMode, the flag of the two flag requests (for
    // setContentView: whether a view was given).
    Rect frame{};
    OverlayPanel::InteractionMode mode = OverlayPanel::InteractionMode::passive;
    bool flag = false;

    bool operator==(const OverlayPanelRequest&) const = default;
};

// The state of one recording panel, kept by its client after the panel itself has gone.
struct OverlayPanelRecord {
    Rect frame;
    bool orderedIn = false;
    OverlayPanel::InteractionMode mode = OverlayPanel::InteractionMode::passive;
    bool showInFullscreen = true;
    bool excludedFromScreenCaptureRequested = false;
    bool isKey = false;
    // The last passive input area and outline given (not listed among the requests).
    Rect passiveInputArea;
    QPainterPath outline;
    bool destroyed = false;
    std::unique_ptr<QWidget> content;
    std::vector<OverlayPanelRequest> requests;
};

// A panel for tests: it shows nothing, records every request, and follows the rules of a real panel:
// it takes the keyboard focus only while ordered in and in keyboard mode, loses it when ordered out,
// and is left out of screen captures only where the client says the system can do that.
class RecordingOverlayPanel final : public OverlayPanel {
public:
    RecordingOverlayPanel(std::shared_ptr<OverlayPanelRecord> record, bool captureExclusionSupported);
    // Its content goes with it, as a real panel's does.
    ~RecordingOverlayPanel() override {
        record_->destroyed = true;
        record_->content.reset();
    }
    RecordingOverlayPanel(const RecordingOverlayPanel&) = delete;
    RecordingOverlayPanel& operator=(const RecordingOverlayPanel&) = delete;

    void setFrame(const Rect& frame) override;
    Rect frame() const override { return record_->frame; }
    void orderFront() override;
    void orderOut() override;
    bool isOrderedIn() const override { return record_->orderedIn; }
    void setInteractionMode(InteractionMode mode) override;
    InteractionMode interactionMode() const override { return record_->mode; }
    void setPassiveInputArea(const Rect& area) override { record_->passiveInputArea = area; }
    void setOutline(const QPainterPath& outline) override { record_->outline = outline; }
    void applyFullscreenBehavior(bool showInFullscreen) override;
    bool showsInFullscreen() const override { return record_->showInFullscreen; }
    void setExcludedFromScreenCapture(bool excluded) override;
    bool isExcludedFromScreenCapture() const override;
    bool makeKey() override;
    void resignKey() override;
    bool isKey() const override { return record_->isKey; }
    void setContentView(std::unique_ptr<QWidget> view) override;
    QWidget* contentView() const override { return record_->content.get(); }

private:
    void note(OverlayPanelRequest request) { record_->requests.push_back(request); }

    std::shared_ptr<OverlayPanelRecord> record_;
    bool captureExclusionSupported_;
};

// Makes recording panels and keeps the record of each, in creation order.
class RecordingOverlayPanelClient final : public OverlayPanelClient {
public:
    std::unique_ptr<OverlayPanel> createPanel(const Rect& frame) override;
    bool canExcludeFromScreenCapture() const override { return captureExclusionSupported; }

    // Whether the panels it makes can be left out of screen captures (X11 cannot).
    bool captureExclusionSupported = false;
    std::vector<std::shared_ptr<OverlayPanelRecord>> panels;
};

}  // namespace nimbrel::testing_support
