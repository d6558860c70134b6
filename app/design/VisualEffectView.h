#pragma once

#include <optional>

#include <QImage>
#include <QWidget>

class QPainter;

namespace nimbrel {

// A behind-window material with optionally rounded corners. This platform has no behind-window blur,
// so the material is drawn as its translucent tint; the configuration and the corner mask behave as
// the blur's would.
class VisualEffectView : public QWidget {
    Q_OBJECT
public:
    enum class Material { hudWindow, popover, sidebar, underWindowBackground };
    enum class BlendingMode { behindWindow, withinWindow };
    enum class AppearanceName { aqua, darkAqua };

    struct Configuration {
        Material material = Material::hudWindow;
        BlendingMode blendingMode = BlendingMode::behindWindow;
        bool isEmphasized = false;
        // None follows the window's appearance.
        std::optional<AppearanceName> appearanceName;
        double cornerRadius = 0;
    };

    explicit VisualEffectView(const Configuration& configuration, QWidget* parent = nullptr);

    // Applies a new configuration. The corner mask is rebuilt only when the radius changes.
    void configure(const Configuration& configuration);
    const Configuration& configuration() const { return configuration_; }
    // The current corner mask; null when the corners are square.
    const QImage& maskImage() const { return mask_; }
    // A (2r + 1)-point square with a filled rounded rectangle of radius r: its four corners keep their
    // radius while the middle row and column stretch to any size.
    static QImage roundedMask(double cornerRadius);
    // Draws the material of `configuration` into `rect`; `windowIsDark` stands for the window's
    // appearance when the configuration names none.
    static void paintMaterial(QPainter& painter, const QRectF& rect, const Configuration& configuration,
                              bool windowIsDark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Configuration configuration_;
    QImage mask_;
};

}  // namespace nimbrel
