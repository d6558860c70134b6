#pragma once

#include <optional>

#include "app/expanded/ModuleViewEnvironment.h"
#include "app/expanded/StatusRowView.h"
#include "app/expanded/VolumePresentation.h"
#include "core/events/VolumeContent.h"

namespace nimbrel {

class HUDBar;
class ModuleTextView;

// The module view of a volume event: the output device, then the level bar (with the percentage when
// the user wants it) or the word for a muted device or a missing level. Assistive technologies can
// adjust the level in sixteenths; the change goes to the volume source through the dispatcher, after
// one unmute request per muted period. A long device name is cut before the bar gives up its share.
class VolumeView : public StatusRowView {
    Q_OBJECT
public:
    VolumeView(const ModuleViewEnvironment& environment, const VolumeContent& content, QWidget* parent = nullptr);

    const VolumeRowPresentation& presentation() const { return presentation_; }
    bool isAdjustable() const override { return presentation_.isAdjustable; }
    void adjust(AdjustDirection direction) override;
    // Asks for `level` through the dispatcher, unmuting first when this view has not asked yet.
    void changeVolume(double level);

private:
    void rebuild() override;
    void fitRow(int width) override;

    ModuleViewEnvironment environment_;
    VolumeContent content_;
    VolumeLevelInteraction interaction_;
    VolumeRowPresentation presentation_;
    // The parts the row's width is shared between; null when not shown.
    ModuleTextView* deviceName_ = nullptr;
    HUDBar* bar_ = nullptr;
    ModuleTextView* percentage_ = nullptr;
};

}  // namespace nimbrel
