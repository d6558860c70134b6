#pragma once

#include <QLocale>
#include <QString>

#include "app/overlay/PeekWingInputs.h"
#include "app/overlay/WingArtwork.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/HUDContent.h"

namespace nimbrel {

class HUDEvent;

// The picture a peek shows left of the camera housing.
struct PeekLeadingWing {
    enum class Kind {
        symbol,            // the event's symbol in its tint, 26 × 26
        mediaArtwork,      // the album tile, 22 × 22
        headphoneArtwork,  // the headset's picture, 30 × 30: its product poster, else its symbol in `tint`
    };
    Kind kind = Kind::symbol;
    QString symbol{};
    // The headset's name, which tells its product.
    QString deviceName{};
    RGBAColor tint{};
    WingArtworkFace artworkFace = WingArtworkFace::placeholder;
    bool operator==(const PeekLeadingWing&) const = default;
};

// The value a peek shows right of the camera housing.
struct PeekTrailingWing {
    enum class Kind {
        blank,        // nothing, and nothing for assistive technologies
        value,        // one line of `text` in `tint`
        chargeRing,   // a ring filled to `percent` in `tint`, the number inside
        stateGlyph,   // the `symbol` in `tint`
        playingBars,  // four level bars, moving while `animating`
    };
    Kind kind = Kind::blank;
    QString text{};
    RGBAColor tint{};
    int percent = 0;
    QString symbol{};
    bool animating = false;
    bool operator==(const PeekTrailingWing&) const = default;
};

namespace PeekWingPresentation {

PeekLeadingWing leadingWing(const HUDEvent& event, const PeekWingInputs& inputs);
PeekTrailingWing trailingWing(const HUDEvent& event, const PeekWingInputs& inputs, const QLocale& locale = QLocale());

// The timer hub's countdown while it runs or is paused, else the event's own time or phase.
QString liveTimerLabel(const TimerContent& timer, const PeekWingInputs& inputs);
// A volume level as a whole percentage, halves away from zero: 0.125 reads "13%".
QString volumePercent(double level);
// Red up to 19, yellow up to 34, green from 35.
RGBAColor chargeRingTint(int percent);
// How much of the ring is drawn: percent / 100 kept in 0...1.
double chargeRingFraction(int percent);
// The ring's number, as the localized "%lld" format.
QString chargeRingNumber(int percent);
// The colour of a headset's picture when only its symbol shows: red on a low battery, else a colour
// named in the device's name ("Rose Red" is pink: the first listed colour wins), else white.
RGBAColor bluetoothTint(const BluetoothAudioContent& device);

}  // namespace PeekWingPresentation
}  // namespace nimbrel
