#pragma once

#include "app/bluetooth/BluetoothDevicePresentation.h"
#include "app/expanded/ModuleViewEnvironment.h"
#include "app/expanded/StatusRowView.h"

namespace nimbrel {

// The module view of a Bluetooth audio event: the device's tile (the product's picture, else its symbol
// in a circle), its name (as it came, plain text) over its state, and the lowest battery level of the
// device itself as a glyph and percentage. Read out as the device's name with its state and every level.
class BluetoothDeviceView : public StatusRowView {
    Q_OBJECT
public:
    BluetoothDeviceView(const ModuleViewEnvironment& environment, const BluetoothAudioContent& content,
                        QWidget* parent = nullptr);

    const BluetoothDeviceRowPresentation& presentation() const { return presentation_; }
    // The tile: a HeadphoneArtworkView or a BluetoothSymbolTile.
    QWidget* tile() const { return tile_; }

private:
    void rebuild() override;

    const HUDPreferencesModel* preferences_;
    FrameClock* frames_;
    bool artworkPlaybackActive_;
    BluetoothAudioContent content_;
    BluetoothDeviceRowPresentation presentation_;
    QWidget* tile_ = nullptr;
};

}  // namespace nimbrel
