/*
 * Builds a row for a Bluetooth audio device out of its content and the preferred artwork style.
 * The constructor stores what rebuild() reads and then calls it. rebuild() works out the
 * presentation, clears the row and adds tile, texts, spacer and badge in that order, so it can run
 * again when the Bluetooth preferences change. The content is copied and stays the same for the
 * view's life.
 */
#include "app/expanded/BluetoothDeviceView.h"

#include <cmath>
#include <utility>

#include "app/bluetooth/BluetoothSymbolTile.h"
#include "app/bluetooth/HeadphoneArtworkView.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/expanded/ModuleTextView.h"

namespace nimbrel {

BluetoothDeviceView::BluetoothDeviceView(const ModuleViewEnvironment& environment, const BluetoothAudioContent& content,
                                         QWidget* parent)
    : StatusRowView(environment.appearance, parent),
      preferences_(environment.preferences),
      frames_(environment.frames),
      artworkPlaybackActive_(environment.headphoneArtworkPlaybackActive),
      content_(content) {
    if (preferences_) rebuildOnChange(preferences_->bluetooth());
    // Called here because a base class constructor could not reach this override; the members it
    // reads are set by now.
    rebuild();
}

void BluetoothDeviceView::rebuild() {
    // Without a preferences model the style stays empty, and the presentation is worked out
    // without a preference.
    std::optional<HeadphoneArtworkStyle> style;
    if (preferences_) style = preferences_->bluetooth().value().artworkStyle;
    presentation_ = BluetoothDevicePresentation::row(content_, style);
    const double scale = appearance().sizeScale().value();
    // Cleared before anything is added, since a second run would otherwise put a new set of
    // widgets beside the old one. Both branches below then point tile_ at the new tile.
    clearRow(BluetoothDevicePresentation::spacing.at(scale));

    const double side = BluetoothDevicePresentation::tileSide.at(scale);
    if (presentation_.showsProductArtwork) {
        auto* artwork = new HeadphoneArtworkView({.appearance = &appearance(),
                                                  .preferences = preferences_,
                                                  .frames = frames_,
                                                  .playbackActive = artworkPlaybackActive_},
                                                 presentation_.deviceName, QString::fromStdString(content_.symbolName),
                                                 DesignTokens::textPrimary);
        // Widget sizes are whole numbers, so the scaled side is rounded to the nearest: 37.6
        // becomes 38. The symbol tile is given the unrounded side.
        const int length = static_cast<int>(std::lround(side));
        artwork->setFixedSize(length, length);
        tile_ = artwork;
    } else {
        tile_ = new BluetoothSymbolTile(appearance(), frames_, QString::fromStdString(content_.symbolName), side,
                                        BluetoothDevicePresentation::tileSymbolSize.at(scale));
    }
    addWidget(tile_);
    addTexts({{presentation_.deviceName, 13.5, QFont::DemiBold, DesignTokens::textPrimary, 1},
              {presentation_.stateLabel, 10.5, QFont::Medium, presentation_.stateColor, 1}},
             2);
    addSpacer(BluetoothDevicePresentation::spacerMinimum);
    // Without a percentage no badge widget is made, and the row ends with the spacer.
    if (presentation_.badgePercent) {
        ModuleText badge{.lines = {{presentation_.badgeText, 10.5, QFont::DemiBold, presentation_.badgeColor, 1}},
                         .symbol = presentation_.badgeSymbol,
                         .symbolColor = presentation_.badgeColor,
                         .accessibleName = presentation_.badgeText};
        addWidget(new ModuleTextView(appearance(), std::move(badge)));
    }
    // Taken from the same presentation as the widgets, so each rebuild renews what is read out
    // along with what is drawn.
    setAccessibleElement(presentation_.deviceName, presentation_.accessibilityValue);
}

}  // namespace nimbrel
