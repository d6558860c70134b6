/*
 * Draws one listening device: artwork or symbol, name with a status dot, a state line unless
 * connected, battery cells and a count of further devices. `present` stores the content, and
 * `place` works out the geometry from it afresh for the size hints, the artwork child and the
 * painting, so that they agree. The artwork goes beside the identity where both fit, else above
 * it. When yielded, the further devices move from their own line onto the battery's. The measuring
 * functions and `paintIdentity` must keep to the same lines, fonts and gaps.
 */
#include "app/system/SystemListeningDeviceHero.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/bluetooth/BluetoothDevicePresentation.h"
#include "app/bluetooth/HeadphoneArtworkResolver.h"
#include "app/bluetooth/HeadphoneArtworkView.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/design/WrappedText.h"
#include "app/system/SystemListeningDevicePresentation.h"

namespace nimbrel {

namespace {

namespace Presentation = SystemListeningDevicePresentation;

constexpr ScaledLength heroStackSpacing{5};
constexpr ScaledLength heroWideSpacing{12};
constexpr ScaledLength identitySpacing{2};
constexpr ScaledLength identityLineSpacing{5};
constexpr ScaledLength batterySpacing{8};
constexpr ScaledLength batteryCellSpacing{1};
// Not scaled with the content: the dot is 5 wide at every scale, in measuring and painting alike.
constexpr double statusDotSide = 5;
constexpr int nameLineLimit = 2;

// This font and those below serve both the measuring and the painting; a size changed for one
// alone would let text overrun its measured room.
QFont nameFont(const AppearanceModel& appearance) {
    return scaledFont(appearance, 14, QFont::DemiBold);
}
QFont stateFont(const AppearanceModel& appearance) {
    return scaledFont(appearance, 10.5, QFont::Medium);
}
QFont componentFont(const AppearanceModel& appearance) {
    return scaledFont(appearance, 9, QFont::Medium);
}
QFont percentFont(const AppearanceModel& appearance) {
    return scaledFont(appearance, 10.5, QFont::DemiBold);
}
QFont unavailableFont(const AppearanceModel& appearance) {
    return scaledFont(appearance, 10, QFont::Normal);
}
QFont extraFont(const AppearanceModel& appearance) {
    return scaledFont(appearance, 9.5, QFont::Medium);
}

QString percentText(int percent) {
    return QString::number(percent) + u'%';
}

}  // namespace

// What `place` decides for one width, in the widget's coordinates. `nameWidth` is the room for the
// name alone, without the dot and its gap. `extraTop` is the bottom of the artwork and identity,
// from which the further devices' own line is set off, and `height` counts that line only when it
// is drawn there.
struct SystemListeningDeviceHero::Placement {
    bool wide = false;
    QRectF artwork;
    QRectF identity;
    double nameWidth = 0;
    double extraTop = 0;
    double height = 0;
};

SystemListeningDeviceHero::SystemListeningDeviceHero(const Environment& environment, QWidget* parent)
    : QWidget(parent), environment_(environment) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Has layouts ask `heightForWidth`, since a narrow hero stacks its parts and wraps the name,
    // and so needs more height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (environment_.preferences != nullptr) {
        // A change of style can swap the product artwork for the symbol or back, so the child is
        // rebuilt and the widget, which paints the symbol itself, is redrawn.
        styleObservation_ = environment_.preferences->bluetooth().addObserver([this](const auto&) {
            rebuildArtwork();
            update();
        });
    }
}

void SystemListeningDeviceHero::present(const BluetoothAudioContent& content, int additionalDeviceCount) {
    // Compared before `content_` is overwritten. Without an artwork child this is true each time,
    // so a device drawn as a symbol looks for artwork again, while a mere battery change keeps the
    // existing view.
    const bool newDevice = artwork_ == nullptr || content.deviceName != content_.deviceName ||
                           content.symbolName != content_.symbolName;
    content_ = content;
    additionalDeviceCount_ = additionalDeviceCount;
    setAccessibleName(QString::fromStdString(content.deviceName));
    setAccessibleDescription(Presentation::accessibilityValue(content, additionalDeviceCount));
    setToolTip(Presentation::stateLabel(content.connectionState));
    if (newDevice) rebuildArtwork();
    updateGeometry();
    // The artwork's place depends on the content as well as the size, and a longer name need not
    // resize the widget, so the child is placed here too.
    resizeEvent(nullptr);
    update();
}

// Missing preferences count as the artwork style; even then a device for which the resolver finds
// no resource falls back to its symbol.
bool SystemListeningDeviceHero::showsProductArtwork() const {
    const HUDPreferencesModel* preferences = environment_.preferences;
    if (preferences != nullptr && preferences->bluetooth().value().artworkStyle == HeadphoneArtworkStyle::symbols) {
        return false;
    }
    return HeadphoneArtworkResolver::resourceName(QString::fromStdString(content_.deviceName),
                                                  QString::fromStdString(content_.symbolName))
        .has_value();
}

void SystemListeningDeviceHero::rebuildArtwork() {
    delete artwork_;
    artwork_ = nullptr;
    if (!showsProductArtwork()) return;
    artwork_ = new HeadphoneArtworkView({.appearance = &environment_.appearance,
                                         .preferences = environment_.preferences,
                                         .frames = environment_.frames,
                                         .playbackActive = true},
                                        QString::fromStdString(content_.deviceName),
                                        QString::fromStdString(content_.symbolName), DesignTokens::textPrimary,
                                        std::nullopt, this);
    resizeEvent(nullptr);
    // A child made after its parent is on screen stays hidden until it is shown.
    artwork_->show();
}

double SystemListeningDeviceHero::scale() const {
    return contentScale(environment_.appearance.sizeScale().value());
}

// The floor of 44 takes over below a scale of 44/48, about 0.92: at 0.8 the scaled side would be
// 38.4.
double SystemListeningDeviceHero::artworkSide() const {
    return std::max(44.0, 48 * scale());
}

QStringList SystemListeningDeviceHero::nameLines(double width) const {
    return WrappedText::lines(QString::fromStdString(content_.deviceName), nameFont(environment_.appearance),
                              std::max(1.0, width), nameLineLimit);
}

QSizeF SystemListeningDeviceHero::batterySize() const {
    const AppearanceModel& appearance = environment_.appearance;
    const auto items = BluetoothDevicePresentation::batteryItems(content_.battery);
    if (items.empty()) {
        const QFontMetricsF metrics(unavailableFont(appearance));
        return {metrics.horizontalAdvance(NimbrelLocalization::text("Battery data unavailable")), metrics.height()};
    }
    const QFontMetricsF component(componentFont(appearance));
    const QFontMetricsF percent(percentFont(appearance));
    // One gap fewer than cells, so three cells have two. The empty case has returned above, which
    // keeps the unsigned `size() - 1` from wrapping.
    double width = batterySpacing.at(scale()) * static_cast<double>(items.size() - 1);
    for (const BluetoothBatteryItem& item : items) {
        width += std::max(component.horizontalAdvance(Presentation::componentLabel(item.component)),
                          percent.horizontalAdvance(percentText(item.percent)));
    }
    return {width, component.height() + batteryCellSpacing.at(scale()) + percent.height()};
}

// The last line's width as `paintIdentity` fills it: the battery, then, when yielded, a gap and
// the further devices' label.
double SystemListeningDeviceHero::batteryLineWidth(bool yielded) const {
    const double battery = batterySize().width();
    if (!yielded || additionalDeviceCount_ < 1) return battery;
    return battery + batterySpacing.at(scale()) +
           QFontMetricsF(extraFont(environment_.appearance))
               .horizontalAdvance(Presentation::additionalDevicesLabel(additionalDeviceCount_));
}

// Counts the full `nameWidth` even if the wrapped lines turn out narrower. The height adds up the
// name, the state line with its gap unless connected, and the battery, in the order
// `paintIdentity` draws them.
QSizeF SystemListeningDeviceHero::identitySize(double nameWidth, bool yielded) const {
    const AppearanceModel& appearance = environment_.appearance;
    const double c = scale();
    const QFontMetricsF name(nameFont(appearance));
    const double nameHeight = name.lineSpacing() * nameLines(nameWidth).size();
    double width = statusDotSide + identityLineSpacing.at(c) + nameWidth;
    double height = std::max(statusDotSide, nameHeight);
    if (content_.connectionState != BluetoothAudioContent::ConnectionState::connected) {
        const QFontMetricsF state(stateFont(appearance));
        width = std::max(width, state.horizontalAdvance(Presentation::stateLabel(content_.connectionState)));
        height += identitySpacing.at(c) + state.height();
    }
    return {std::max(width, batteryLineWidth(yielded)), height + identitySpacing.at(c) + batterySize().height()};
}

// Tries the wide form first, with the whole name unwrapped, and stacks only when that is wider
// than `width`. A yielded identity includes the further devices' label, so yielding can change
// which form is chosen at the same width.
SystemListeningDeviceHero::Placement SystemListeningDeviceHero::place(double width, bool yielded) const {
    const double c = scale();
    const double side = artworkSide();
    const double idealName =
        QFontMetricsF(nameFont(environment_.appearance)).horizontalAdvance(QString::fromStdString(content_.deviceName));
    const QSizeF wideIdentity = identitySize(idealName, yielded);
    Placement placement;
    const double wideWidth = side + heroWideSpacing.at(c) + wideIdentity.width();
    if (wideWidth <= width) {
        placement.wide = true;
        placement.nameWidth = idealName;
        const double blockHeight = std::max(side, wideIdentity.height());
        // The pair is centred as one: in a width of 300, a side of 48, a gap of 12 and an identity
        // 140 wide make 200, so the artwork starts at 50 and the identity at 110. The lower of the
        // two is centred against the taller.
        const double left = (width - wideWidth) / 2;
        placement.artwork = QRectF(left, (blockHeight - side) / 2, side, side);
        placement.identity = QRectF(left + side + heroWideSpacing.at(c), (blockHeight - wideIdentity.height()) / 2,
                                    wideIdentity.width(), wideIdentity.height());
        placement.extraTop = blockHeight;
    } else {
        // The dot and its gap come off first: a width of 120 with a gap of 5 leaves 110 for the
        // name. A shorter name keeps its own width, and the floor of 1 holds where the widget is
        // narrower than the dot and gap.
        const double nameWidth = std::max(1.0, width - statusDotSide - identityLineSpacing.at(c));
        placement.nameWidth = std::min(idealName, nameWidth);
        const QSizeF identity = identitySize(placement.nameWidth, yielded);
        placement.artwork = QRectF((width - side) / 2, 0, side, side);
        placement.identity =
            QRectF((width - identity.width()) / 2, side + heroStackSpacing.at(c), identity.width(), identity.height());
        placement.extraTop = placement.identity.bottom();
    }
    placement.height = placement.extraTop;
    if (additionalDeviceCount_ > 0 && !yielded) {
        placement.height += heroStackSpacing.at(c) + QFontMetricsF(extraFont(environment_.appearance)).height();
    }
    return placement;
}

bool SystemListeningDeviceHero::isWide() const {
    return place(width(), yielded_).wide;
}

QSize SystemListeningDeviceHero::sizeHint() const {
    const QSizeF identity = identitySize(
        QFontMetricsF(nameFont(environment_.appearance)).horizontalAdvance(QString::fromStdString(content_.deviceName)),
        false);
    // Rounded up so that `place`, asked again with this whole number, still finds room for the
    // wide form.
    const int width = static_cast<int>(std::ceil(artworkSide() + heroWideSpacing.at(scale()) + identity.width()));
    return {width, heightForWidth(width)};
}

QSize SystemListeningDeviceHero::minimumSizeHint() const {
    const int width = static_cast<int>(std::ceil(artworkSide()));
    return {width, heightForWidth(width)};
}

// Measures the form that has not yielded, whatever `yielded_` says, so the height a layout is told
// stays the same when the hero yields; `yieldedHeightForWidth` gives the other height.
int SystemListeningDeviceHero::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(place(width, false).height));
}

int SystemListeningDeviceHero::yieldedHeightForWidth(int width) const {
    return static_cast<int>(std::ceil(place(width, true).height));
}

// Changes no size hint, so the layout is not told; the artwork and the painting are only placed
// anew within the present size.
void SystemListeningDeviceHero::setYielded(bool yielded) {
    if (yielded == yielded_) return;
    yielded_ = yielded;
    resizeEvent(nullptr);
    update();
}

// Also called directly with a null event, so the event must not be read. `toAlignedRect` widens
// the fractional square to the whole pixels that contain it.
void SystemListeningDeviceHero::resizeEvent(QResizeEvent*) {
    if (artwork_ != nullptr) artwork_->setGeometry(place(width(), yielded_).artwork.toAlignedRect());
}

void SystemListeningDeviceHero::paintIdentity(QPainter& painter, const QRectF& area, bool centred) const {
    const AppearanceModel& appearance = environment_.appearance;
    const double c = scale();
    const auto state = content_.connectionState;
    const auto align = [&](double width) { return centred ? area.left() + (area.width() - width) / 2 : area.left(); };

    const QFontMetricsF name(nameFont(appearance));
    const Placement placement = place(this->width(), yielded_);
    const QStringList lines = nameLines(placement.nameWidth);
    const double nameHeight = name.lineSpacing() * lines.size();
    const double lineHeight = std::max(statusDotSide, nameHeight);
    // The widest wrapped line, not the room given, sets the block's width, so the dot stays next
    // to the text when wrapping leaves the lines short.
    double lineWidth = 0;
    for (const QString& line : lines)
        lineWidth = std::max(lineWidth, name.horizontalAdvance(line));
    double x = align(statusDotSide + identityLineSpacing.at(c) + lineWidth);
    double y = area.top();
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(Presentation::dotColor(state)));
    // The dot is centred on the whole name, not on its first line: beside two lines of 17 it
    // starts 14.5 down.
    painter.drawEllipse(QRectF(x, y + (lineHeight - statusDotSide) / 2, statusDotSide, statusDotSide));
    x += statusDotSide + identityLineSpacing.at(c);
    painter.setFont(nameFont(appearance));
    painter.setPen(toQColor(DesignTokens::textPrimary));
    double lineY = y + (lineHeight - nameHeight) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRectF(x, lineY, lineWidth, name.lineSpacing()),
                         (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, line);
        lineY += name.lineSpacing();
    }
    y += lineHeight + identitySpacing.at(c);

    if (state != BluetoothAudioContent::ConnectionState::connected) {
        const QFontMetricsF metrics(stateFont(appearance));
        const QString text = Presentation::stateLabel(state);
        painter.setFont(stateFont(appearance));
        painter.setPen(toQColor(Presentation::stateLineColor(state)));
        painter.drawText(QPointF(align(metrics.horizontalAdvance(text)), y + metrics.ascent()), text);
        y += metrics.height() + identitySpacing.at(c);
    }

    const auto items = BluetoothDevicePresentation::batteryItems(content_.battery);
    const QSizeF battery = batterySize();
    // The battery and the label that may follow it are aligned as one line, so a centred line
    // shifts left to make room for the label.
    x = align(batteryLineWidth(yielded_));
    // Where the hero yields, the further devices follow the battery on its last line.
    const auto paintFurtherDevices = [&](double left, double top, double height) {
        // The counterpart of the check near the end of `paintEvent`: between them the label is
        // drawn in one place or the other, never both.
        if (!yielded_ || additionalDeviceCount_ < 1) return;
        painter.setFont(extraFont(appearance));
        painter.setPen(toQColor(DesignTokens::textTertiary));
        painter.drawText(QRectF(left, top, area.right() - left, height), Qt::AlignLeft | Qt::AlignVCenter,
                         Presentation::additionalDevicesLabel(additionalDeviceCount_));
    };
    if (items.empty()) {
        const QFontMetricsF metrics(unavailableFont(appearance));
        painter.setFont(unavailableFont(appearance));
        painter.setPen(toQColor(DesignTokens::textTertiary));
        painter.drawText(QPointF(x, y + metrics.ascent()), NimbrelLocalization::text("Battery data unavailable"));
        paintFurtherDevices(x + battery.width() + batterySpacing.at(c), y, metrics.height());
        return;
    }
    const QFontMetricsF component(componentFont(appearance));
    const QFontMetricsF percent(percentFont(appearance));
    // A cell's label and percentage share the identity's alignment: at the left beside the artwork,
    // centred under it.
    const Qt::Alignment cellAlignment = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    for (const BluetoothBatteryItem& item : items) {
        const QString label = Presentation::componentLabel(item.component);
        const QString value = percentText(item.percent);
        const double cell = std::max(component.horizontalAdvance(label), percent.horizontalAdvance(value));
        painter.setFont(componentFont(appearance));
        painter.setPen(toQColor(DesignTokens::textTertiary));
        painter.drawText(QRectF(x, y, cell, component.height()), cellAlignment, label);
        painter.setFont(percentFont(appearance));
        painter.setPen(toQColor(Presentation::percentColor(item.percent)));
        painter.drawText(QRectF(x, y + component.height() + batteryCellSpacing.at(c), cell, percent.height()),
                         cellAlignment, value);
        // After the last cell this also leaves the gap before the further devices, as
        // `batteryLineWidth` counts it.
        x += cell + batterySpacing.at(c);
    }
    // Set level with the percentages, not with the labels above them.
    paintFurtherDevices(x, y + component.height() + batteryCellSpacing.at(c), percent.height());
}

void SystemListeningDeviceHero::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const Placement placement = place(width(), yielded_);
    // No child covers the artwork's square, so the symbol is painted at its centre.
    if (artwork_ == nullptr) {
        const double side = SymbolImage::side(environment_.appearance.scaledFontSize(30));
        const QPointF centre = placement.artwork.center();
        SymbolImage::paint(painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                           QString::fromStdString(content_.symbolName), toQColor(DesignTokens::textPrimary));
    }
    paintIdentity(painter, placement.identity, !placement.wide);
    if (additionalDeviceCount_ < 1 || yielded_) return;
    const QFontMetricsF metrics(extraFont(environment_.appearance));
    painter.setFont(extraFont(environment_.appearance));
    painter.setPen(toQColor(DesignTokens::textTertiary));
    painter.drawText(QRectF(0, placement.extraTop + heroStackSpacing.at(scale()), width(), metrics.height()),
                     Qt::AlignCenter, Presentation::additionalDevicesLabel(additionalDeviceCount_));
}

}  // namespace nimbrel
