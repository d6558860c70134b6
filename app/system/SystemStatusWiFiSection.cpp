// The System page's Wi-Fi section (its row, the network availability line, the administrator hint and
// the failure notice) and the status group of Power and Focus.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/IslandIconButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"
#include "app/system/SystemControlErrorNotice.h"
#include "app/system/SystemControlService.h"
#include "app/system/SystemMetric.h"
#include "app/system/SystemMetricGrid.h"
#include "app/system/SystemPageLabels.h"
#include "app/system/SystemPageMetrics.h"
#include "app/system/SystemPowerSwitch.h"
#include "app/system/SystemProgressIndicator.h"
#include "app/system/SystemStatusMetricsPresentation.h"
#include "app/system/SystemStatusTexts.h"
#include "app/system/SystemStatusView.h"
#include "app/system/SystemWiFiLook.h"
#include "app/today/FittingPairView.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

// Shared by the drawing code and the label's fixed size, so that the two agree.
constexpr ScaledLength wifiGlyphSide{30};

// The Wi-Fi glyph on its disc: blue while Wi-Fi is on, faint otherwise.
QPixmap wifiGlyph(const AppearanceModel& appearance, bool on, const QWidget& screenOf) {
    const double side = wifiGlyphSide.at(appearance.sizeScale().value());
    const double ratio = screenOf.devicePixelRatioF();
    // The pixmap is sized in device pixels and rounded up so that the disc's edge is not cut: a
    // side of 33 at a ratio of 1.25 gives 41.25, hence 42. Setting the ratio afterwards lets the
    // painter work in logical units.
    QPixmap pixmap(QSize(static_cast<int>(std::ceil(side * ratio)), static_cast<int>(std::ceil(side * ratio))));
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, so the corners around the disc must be cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        toQColor(on ? SystemWiFiLook::blue.withOpacity(SystemWiFiLook::discOpacity) : DesignTokens::fillQuaternary));
    painter.drawEllipse(QRectF(0, 0, side, side));
    const double glyph = SymbolImage::side(appearance.scaledFontSize(15));
    // Half of the leftover space goes on each side to centre the glyph: a glyph of 18 on a disc of
    // 30 starts at 6.
    SymbolImage::paint(painter, QRectF((side - glyph) / 2, (side - glyph) / 2, glyph, glyph),
                       on ? QStringLiteral("wifi") : QStringLiteral("wifi.slash"),
                       toQColor(on ? SystemWiFiLook::blue : DesignTokens::textSecondary));
    return pixmap;
}

// A tile paused for the run: its symbol, dimmed, beside the paused word.
SystemMetricContent pausedTile(const SystemMetricContent& tile, const QString& label) {
    // Keeps the tile's symbol but drops its detail and its own tint, so no reading such as
    // "Charging" or a low-battery colour stays beside the paused word.
    return {label, std::nullopt, tile.symbol, DesignTokens::textSecondary};
}

}  // namespace

// Builds the widgets and their layout with fixed texts only. The glyph, state caption, network
// line and visible control are filled in later by showWiFi() and showNetworkAvailability(), which
// need all the pointers set here. The spinner, power button and switch sit side by side in the
// row, and showWiFi() lets at most one of them show.
QWidget* SystemStatusView::wifiSection() {
    const double c = scale();
    auto* const section = new QWidget(this);
    auto* const layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(6 * c));

    auto* const row = new QWidget(section);
    row->setMinimumHeight(static_cast<int>(SystemPageMetrics::touchFloor(c)));
    auto* const rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(static_cast<int>(8 * c));
    wifiGlyph_ = new QLabel(row);
    wifiGlyph_->setFixedSize(static_cast<int>(std::ceil(wifiGlyphSide.at(c))),
                             static_cast<int>(std::ceil(wifiGlyphSide.at(c))));

    auto* const texts = new QWidget(row);
    auto* const textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(static_cast<int>(2 * c));
    auto* const title = SystemPageLabels::text(appearance_, 12.5, QFont::DemiBold, DesignTokens::textPrimary, texts);
    title->setText(text("Wi-Fi"));
    wifiStateCaption_ = SystemPageLabels::text(appearance_, 10, QFont::Medium, DesignTokens::textSecondary, texts);
    wifiStateCaption_->setWordWrap(true);
    textLayout->addWidget(new FittingPairView(title, wifiStateCaption_, 5 * c, 2 * c, Qt::AlignLeft, texts));

    networkLine_ = new QWidget(texts);
    networkLine_->setAccessibleName(text("Network availability"));
    auto* const networkLayout = new QHBoxLayout(networkLine_);
    networkLayout->setContentsMargins(0, 0, 0, 0);
    networkLayout->setSpacing(static_cast<int>(4 * c));
    networkGlyph_ = new QLabel(networkLine_);
    networkText_ = SystemPageLabels::text(appearance_, 10, QFont::Medium, DesignTokens::textSecondary, networkLine_);
    networkLayout->addWidget(networkGlyph_);
    networkLayout->addWidget(networkText_);
    networkLayout->addStretch(1);
    textLayout->addWidget(networkLine_);

    wifiBusy_ = new SystemProgressIndicator(frames_, continuousClock_, SystemProgressIndicator::smallSide * c, row);
    // This button can only turn Wi-Fi on, which is enough because it is shown only while the power
    // is off; turning it off is left to the switch.
    wifiPowerButton_ = systemIconButton(QStringLiteral("power"), text("Turn on Wi-Fi"), [this] {
        // Remembered before the request goes out, so that a failure reported during the call
        // already finds something to send again.
        lastRequestedWiFiPower_ = true;
        requestWiFiPower(true);
    });
    wifiSwitch_ = new SystemPowerSwitch(
        [this](bool on) {
            lastRequestedWiFiPower_ = on;
            requestWiFiPower(on);
        },
        row);
    wifiSwitch_->setAccessibleName(text("Wi-Fi"));
    rowLayout->addWidget(wifiGlyph_);
    // The stretch gives the spare width to the texts, which pushes the controls to the far end of
    // the row.
    rowLayout->addWidget(texts, 1);
    rowLayout->addSpacing(static_cast<int>(5 * c));
    rowLayout->addWidget(wifiBusy_);
    rowLayout->addWidget(wifiPowerButton_);
    rowLayout->addWidget(wifiSwitch_);
    layout->addWidget(row);

    administratorHint_ = SystemPageLabels::text(appearance_, 10, QFont::Normal, DesignTokens::textTertiary, section);
    administratorHint_->setWordWrap(true);
    administratorHint_->setText(text("The system may require administrator permission."));
    layout->addWidget(administratorHint_);
    // The notice gets its content from showFailures(); retryWiFiPower() decides at the press
    // whether to resend, refresh or open the settings.
    wifiError_ = controlError([this] { retryWiFiPower(); });
    layout->addWidget(wifiError_);
    return section;
}

// Redraws the whole row from the current control state. Power that is off and power that is
// unknown both draw the faint glyph, but only a known off brings up the power button; with unknown
// power and nothing under way, no control shows at all.
void SystemStatusView::showWiFi() {
    const SystemWiFiControlState wifi = wifiControls();
    const bool on = wifi.power == SystemWiFiPower::on;
    wifiGlyph_->setPixmap(wifiGlyph(appearance_, on, *this));
    // In safe mode the paused word replaces the state, both in the caption and in the switch's
    // description below.
    const QString state = pausedLabel(SystemPageRow::wifi).value_or(text(SystemStatusTexts::wifiStateLabel(wifi)));
    wifiStateCaption_->setText(state);
    // Loading the state and waiting for a write both count as busy, and either one puts the
    // spinner in place of the controls.
    const bool busy = wifi.phase == SystemControlPhase::loading() ||
                      wifi.operation == SystemControlOperation::pending();
    const bool enabled = wifi.phase == SystemControlPhase::ready() && wifi.canToggle;
    const bool showsPowerButton = !busy && wifi.power == SystemWiFiPower::off;
    const bool showsSwitch = !busy && on;
    // The focus has to be read before the controls are disabled below, because Qt takes the
    // keyboard focus away from a widget that gets disabled.
    QWidget* const focused = QApplication::focusWidget();
    const bool rowHadFocus = focused == wifiBusy_ || focused == wifiPowerButton_ || focused == wifiSwitch_;
    wifiPowerButton_->setEnabled(enabled);
    wifiSwitch_->setEnabled(enabled);
    wifiSwitch_->setOn(on);
    // The row's control that comes (the spinner while Wi-Fi turns, then the power button or the switch)
    // shows and takes the keyboard focus before the one that goes hides, which would hand it on to the
    // page's next control: the keys stay on the row.
    QWidget* coming = busy ? static_cast<QWidget*>(wifiBusy_) : nullptr;
    // At most one of the three applies: busy rules out the other two, and power cannot be on and
    // off at once. Turning Wi-Fi off from the keyboard thus moves the focus from the switch to the
    // spinner while the write is pending, and on to the power button once the power reads off.
    if (showsSwitch) coming = wifiSwitch_;
    if (showsPowerButton) coming = wifiPowerButton_;
    if (coming != nullptr) {
        coming->setVisible(true);
        if (rowHadFocus) coming->setFocus(Qt::OtherFocusReason);
    }
    // The coming control is already visible, so these calls change nothing for it and only hide
    // the others.
    wifiBusy_->setVisible(busy);
    wifiPowerButton_->setVisible(showsPowerButton);
    wifiSwitch_->setVisible(showsSwitch);
    wifiSwitch_->setAccessibleDescription(state);
    administratorHint_->setVisible(wifi.requiresAdministrator);
    // The failure notices depend on the Wi-Fi phase and operation, so they are decided again with
    // every change of the row.
    showFailures();
}

void SystemStatusView::showNetworkAvailability() {
    // A changeable copy, because safe mode overwrites the text and the label below while the
    // symbol stays as the reading gave it.
    SystemNetworkAvailability availability =
        SystemStatusMetricsPresentation::networkAvailability(hub_.connectivity().value());
    if (const auto paused = pausedLabel(SystemPageRow::network)) availability.text = availability.label = *paused;
    networkGlyph_->setPixmap(
        SystemPageLabels::symbol(appearance_, availability.symbol, 10, DesignTokens::textSecondary, *this));
    networkText_->setText(availability.text);
    networkLine_->setToolTip(availability.label);
    networkLine_->setAccessibleDescription(availability.label);
}

// Sends the request without touching the row: the switch and glyph change when the service
// publishes a new state and showWiFi() runs. Without a service, nothing happens.
void SystemStatusView::requestWiFiPower(bool on) {
    if (service_ != nullptr) service_->setWiFiPower(on);
}

// Creates the two tiles without content; showStatusMetrics() fills them. All the grid's lengths
// follow the scale: at scale 1, two columns of the least width and the gap between them come to
// 100 + 16 + 100 = 216.
QWidget* SystemStatusView::systemStatusGroup() {
    const double c = scale();
    powerMetric_ = new SystemMetric(appearance_, text("Power"), true, 1);
    focusMetric_ = new SystemMetric(appearance_, text("Focus"), true, 2);
    statusGroup_ = new SystemMetricGrid({.minimumColumnWidth = 100 * c, .column = 16 * c, .row = 12 * c},
                                        {powerMetric_, focusMetric_}, this);
    return statusGroup_;
}

// The normal content is worked out first even in safe mode, since a paused tile still takes its
// symbol from it. Each row is asked separately for its paused word, so one tile can be paused
// without the other.
void SystemStatusView::showStatusMetrics() {
    SystemMetricContent power = SystemStatusMetricsPresentation::powerMetric(hub_.power().value());
    SystemMetricContent focus = SystemStatusMetricsPresentation::focusMetric(hub_.focus().value());
    if (const auto paused = pausedLabel(SystemPageRow::power)) power = pausedTile(power, *paused);
    if (const auto paused = pausedLabel(SystemPageRow::focus)) focus = pausedTile(focus, *paused);
    powerMetric_->setContent(power);
    focusMetric_->setContent(focus);
}

}  // namespace nimbrel
