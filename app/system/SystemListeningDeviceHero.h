#pragma once

#include <QWidget>

#include "app/design/YieldingHeight.h"
#include "core/concurrency/Subscription.h"
#include "core/events/BluetoothAudioContent.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;
class HeadphoneArtworkView;
class HUDPreferencesModel;

// The connected headset at the top of the System page: its artwork, a status dot beside its name, its
// state when it is not simply connected, its battery per component, and how many further audio devices
// are connected, on a line below or, where the page's room is short (YieldingHeight), beside its battery.
// Artwork and name stand side by side when they fit, else the artwork stands above the centred name.
// Read as one element: the device's name, then its state and readings. Device names are plain text.
class SystemListeningDeviceHero final : public QWidget, public YieldingHeight {
    Q_OBJECT
public:
    struct Environment {
        const AppearanceModel& appearance;
        // Absent: product artwork wherever the program has a picture.
        const HUDPreferencesModel* preferences = nullptr;
        FrameClock* frames = nullptr;
    };

    SystemListeningDeviceHero(const Environment& environment, QWidget* parent = nullptr);

    // A new device name (or symbol) replaces the artwork, which then arrives afresh.
    void present(const BluetoothAudioContent& content, int additionalDeviceCount);

    bool showsProductArtwork() const;
    // Artwork beside the name (true) or above it, at the present width.
    bool isWide() const;
    // The side of the artwork's square.
    double artworkSide() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int yieldedHeightForWidth(int width) const override;
    void setYielded(bool yielded) override;
    // Whether the further devices stand beside the battery.
    bool isYielded() const { return yielded_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placement;

    double scale() const;
    Placement place(double width, bool yielded) const;
    QSizeF identitySize(double nameWidth, bool yielded) const;
    QSizeF batterySize() const;
    // The width of the battery's line: its readings and, where the hero yields, the further devices.
    double batteryLineWidth(bool yielded) const;
    QStringList nameLines(double width) const;
    void paintIdentity(QPainter& painter, const QRectF& area, bool centred) const;
    void rebuildArtwork();

    Environment environment_;
    BluetoothAudioContent content_;
    int additionalDeviceCount_ = 0;
    bool yielded_ = false;
    HeadphoneArtworkView* artwork_ = nullptr;
    Subscription styleObservation_;
};

}  // namespace nimbrel
