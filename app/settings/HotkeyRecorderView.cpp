/*
 * Shows the stored global hot key with buttons to change or clear it, and drives a
 * HotkeyRecorderModel for the recording. Clicks act on the model or on the control, and refresh()
 * then redraws everything from the binding, the model and the control's failure, so no display
 * state is kept here. A recording ends as soon as the view is hidden, its window loses focus or
 * the view is destroyed.
 */
#include "app/settings/HotkeyRecorderView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/settings/SettingsTextStyle.h"
#include "core/settings/HotKeyFormatting.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

void setTextColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

}  // namespace

HotkeyRecorderView::HotkeyRecorderView(SettingsBinding<std::optional<HotKeyCombination>> hotkey, HotKeyControl control,
                                       KeyDownMonitorInstaller installMonitor, QWidget* parent)
    : QWidget(parent),
      hotkey_(std::move(hotkey)),
      control_(std::move(control)),
      model_(std::make_shared<HotkeyRecorderModel>(std::move(installMonitor))),
      display_(new QLabel(this)),
      change_(new QPushButton(this)),
      clear_(new QPushButton(text("Clear"), this)),
      message_(SettingsTextStyle::makeCaption({}, this)) {
    display_->setTextFormat(Qt::PlainText);
    display_->setFont(SettingsTextStyle::monospacedBody(font()));
    auto* row = new QHBoxLayout;
    row->addWidget(display_);
    row->addStretch(1);
    row->addWidget(change_);
    row->addWidget(clear_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(message_);

    connect(change_, &QPushButton::clicked, this, [this] { toggleRecording(); });
    connect(clear_, &QPushButton::clicked, this, [this] {
        (void)control_.setHotkey(std::nullopt);
        // Clearing need not change the model, so its observers cannot be relied on for this
        // redraw.
        refresh();
    });
    recordingObservation_ = model_->isRecording().addObserver([this](const bool&) { refresh(); });
    errorObservation_ = model_->errorText().addObserver([this](const auto&) { refresh(); });
    // Draws the first state, after all widgets and both observers are in place.
    refresh();
}

HotkeyRecorderView::~HotkeyRecorderView() {
    // The observers go first: end() sets isRecording, which would otherwise call refresh() on a
    // view that is being destroyed.
    recordingObservation_ = {};
    errorObservation_ = {};
    model_->end();
}

// The same button starts and cancels a recording. The commit function captures a copy of setHotkey
// and not the view, and it has to be set before begin(), because a press without one is dropped
// without an error.
void HotkeyRecorderView::toggleRecording() {
    if (model_->isRecording().value()) {
        model_->end();
        return;
    }
    model_->setCommit(
        [setHotkey = control_.setHotkey](const HotKeyCombination& combination) { return setHotkey(combination); });
    model_->begin();
}

void HotkeyRecorderView::refresh() {
    const std::optional<HotKeyCombination> stored = hotkey_.get();
    const bool recording = model_->isRecording().value();
    if (recording) {
        display_->setText(text("Listening…"));
    } else {
        display_->setText(stored ? QString::fromStdString(HotKeyFormatting::display(*stored)) : text("Not set"));
    }
    SettingsTextStyle::setSecondary(*display_, !stored || recording);
    change_->setText(recording ? text("Press keys…") : text("Change"));
    clear_->setVisible(stored.has_value());

    const std::optional<std::string_view> error = model_->errorText().value();
    // A refusal from the last recording, in red, outranks a failure reported by the control, in
    // orange; the control is asked only when there is no refusal. With neither, the label keeps
    // its old text but is hidden.
    const std::optional<HotKeyError> failure = error ? std::nullopt : control_.failure();
    if (error) {
        message_->setText(text(*error));
        setTextColor(*message_, toQColor(DesignTokens::systemRed));
    } else if (failure) {
        message_->setText(text(HotkeyRecorderModel::message(*failure)));
        setTextColor(*message_, toQColor(DesignTokens::systemOrange));
    }
    message_->setVisible(error || failure);
}

// The monitor keeps key presses from the program's windows, so a recording left running on a
// hidden page would swallow the next key typed elsewhere.
void HotkeyRecorderView::hideEvent(QHideEvent* event) {
    model_->end();
    QWidget::hideEvent(event);
}

void HotkeyRecorderView::changeEvent(QEvent* event) {
    // Qt sends this event both when the window gains and when it loses activation; only the loss
    // ends the recording.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) model_->end();
    QWidget::changeEvent(event);
}

}  // namespace nimbrel
