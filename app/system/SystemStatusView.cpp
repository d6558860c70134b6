#include "app/system/SystemStatusView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/shell/ActionDispatcher.h"
#include "app/system/SystemAudioOutputPicker.h"
#include "app/system/SystemControlService.h"
#include "app/system/SystemStatusTexts.h"
#include "core/system/SystemControlPolicy.h"

namespace nimbrel {

namespace {

QString localized(std::string_view english) {
    return NimbrelLocalization::text(english);
}

QLabel* caption(QWidget* parent, const char* style) {
    auto* const label = new QLabel(parent);
    // Outside text (device names) is shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

QPushButton* chip(QWidget* parent) {
    auto* const button = new QPushButton(parent);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: rgba(255, 255, 255, 31); border: none; border-radius: 10px;"
        " padding: 3px 10px; font-size: 11px; font-weight: 500; }"
        "QPushButton:disabled { color: rgba(255, 255, 255, 97); }"));
    return button;
}

QFrame* separator(QWidget* parent) {
    auto* const line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 27);"));
    return line;
}

// A failure notice: its text and its button, hidden while there is no failure.
QWidget* notice(QWidget* parent, QLabel*& text, QPushButton*& button) {
    auto* const row = new QWidget(parent);
    auto* const layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    text = caption(row, "color: rgba(255, 255, 255, 145); font-size: 10px;");
    button = chip(row);
    layout->addWidget(text, 1);
    layout->addWidget(button);
    row->hide();
    return row;
}

void showFailure(std::optional<SystemControlFailure> failure, QWidget* row, QLabel* text, QPushButton* button) {
    row->setVisible(failure.has_value());
    if (!failure) return;
    text->setText(localized(SystemStatusTexts::failureLabel(*failure)));
    const bool settings = *failure == SystemControlFailure::authorizationRequired;
    button->setText(localized(settings ? "Settings" : "Retry"));
    button->setAccessibleName(localized(settings ? "Open Desktop Settings…" : "Retry"));
}

}  // namespace

SystemStatusView::SystemStatusView(const Environment& environment, QWidget* parent)
    : QWidget(parent), dispatcher_(environment.dispatcher), service_(environment.systemControls) {
    setAccessibleName(localized("System"));
    auto* const page = new QVBoxLayout(this);
    page->setContentsMargins(16, 8, 16, 8);
    page->setSpacing(10);

    auto* const outputRow = new QHBoxLayout();
    outputRow->setSpacing(5);
    picker_ = new SystemAudioOutputPicker(
        [this](const std::string& id) {
            lastRequestedOutputID_ = id;
            if (service_ != nullptr) service_->selectOutput(id);
        },
        this);
    picker_->setMinimumHeight(44);
    audioBusy_ = caption(this, "color: rgba(255, 255, 255, 145); font-size: 11px;");
    audioBusy_->setText(QStringLiteral("…"));
    outputRow->addWidget(picker_, 1);
    outputRow->addWidget(audioBusy_);
    page->addLayout(outputRow);
    audioNotice_ = notice(this, audioFailure_, audioRetry_);
    connect(audioRetry_, &QPushButton::clicked, this, [this] { retryAudio(); });
    page->addWidget(audioNotice_);

    page->addWidget(separator(this));

    auto* const wifiRow = new QHBoxLayout();
    wifiRow->setSpacing(8);
    auto* const titles = new QVBoxLayout();
    titles->setSpacing(0);
    auto* const title = caption(this, "color: white; font-size: 12.5px; font-weight: 600;");
    title->setText(localized("Wi-Fi"));
    wifiState_ = caption(this, "color: rgba(255, 255, 255, 145); font-size: 10px; font-weight: 500;");
    titles->addWidget(title);
    titles->addWidget(wifiState_);
    wifiBusy_ = caption(this, "color: rgba(255, 255, 255, 145); font-size: 11px;");
    wifiBusy_->setText(QStringLiteral("…"));
    wifiSwitch_ = chip(this);
    wifiSwitch_->setMinimumSize(44, 28);
    connect(wifiSwitch_, &QPushButton::clicked, this, [this] { requestWiFiPower(wifi_.power != SystemWiFiPower::on); });
    wifiRow->addLayout(titles, 1);
    wifiRow->addWidget(wifiBusy_);
    wifiRow->addWidget(wifiSwitch_);
    page->addLayout(wifiRow);
    wifiNotice_ = notice(this, wifiFailure_, wifiRetry_);
    connect(wifiRetry_, &QPushButton::clicked, this, [this] { retryWiFi(); });
    page->addWidget(wifiNotice_);
    if (environment.timers) page->addWidget(new SystemTimerSection(*environment.timers, this));

    if (service_ != nullptr) {
        audioChanges_ = service_->audio().addObserver([this](const auto& state) { showAudio(state); });
        wifiChanges_ = service_->wifi().addObserver([this](const auto& state) { showWiFi(state); });
        showAudio(service_->audio().value());
        showWiFi(service_->wifi().value());
    } else {
        showAudio({});
        showWiFi({});
    }
}

void SystemStatusView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    dispatcher_.refreshSystemControls();
}

void SystemStatusView::showAudio(const SystemAudioControlState& state) {
    audio_ = state;
    const auto name = SystemStatusTexts::selectedOutputName(state);
    const QString title = name ? QString::fromStdString(*name) : localized(SystemStatusTexts::noSelectionLabel(state));
    picker_->present(state, title);
    audioBusy_->setVisible(state.operation == SystemControlOperation::pending() ||
                           state.phase == SystemControlPhase::loading());
    showFailure(SystemControlPolicy::shownFailure(state.phase, state.operation), audioNotice_, audioFailure_,
                audioRetry_);
}

void SystemStatusView::showWiFi(const SystemWiFiControlState& state) {
    wifi_ = state;
    const QString label = localized(SystemStatusTexts::wifiStateLabel(state));
    wifiState_->setText(label);
    const bool busy = state.operation == SystemControlOperation::pending() ||
                      state.phase == SystemControlPhase::loading();
    wifiBusy_->setVisible(busy);
    wifiSwitch_->setVisible(!busy && state.power.has_value());
    const bool on = state.power == SystemWiFiPower::on;
    wifiSwitch_->setText(localized(on ? "Turn off Wi-Fi" : "Turn on Wi-Fi"));
    wifiSwitch_->setAccessibleDescription(label);
    wifiSwitch_->setEnabled(state.phase == SystemControlPhase::ready() && state.canToggle);
    showFailure(SystemControlPolicy::shownFailure(state.phase, state.operation), wifiNotice_, wifiFailure_, wifiRetry_);
}

void SystemStatusView::requestWiFiPower(bool on) {
    lastRequestedWiFiPower_ = on;
    if (service_ != nullptr) service_->setWiFiPower(on);
}

void SystemStatusView::retryAudio() {
    switch (SystemControlPolicy::retry(audio_.phase, audio_.operation, lastRequestedOutputID_.has_value())) {
    case SystemControlRetry::openSettings:
        dispatcher_.openSystemSettings();
        return;
    case SystemControlRetry::resendLastWrite:
        if (service_ != nullptr) service_->selectOutput(*lastRequestedOutputID_);
        return;
    case SystemControlRetry::refresh:
        dispatcher_.refreshSystemControls();
        return;
    }
}

void SystemStatusView::retryWiFi() {
    switch (SystemControlPolicy::retry(wifi_.phase, wifi_.operation, lastRequestedWiFiPower_.has_value())) {
    case SystemControlRetry::openSettings:
        dispatcher_.openSystemSettings();
        return;
    case SystemControlRetry::resendLastWrite:
        if (service_ != nullptr) service_->setWiFiPower(*lastRequestedWiFiPower_);
        return;
    case SystemControlRetry::refresh:
        dispatcher_.refreshSystemControls();
        return;
    }
}

}  // namespace nimbrel
