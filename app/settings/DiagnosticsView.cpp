/*
 * Builds the page once and afterwards updates it through render(), which copies the observed
 * values into the widgets. Observers of the model, the services and the settings all lead there,
 * as do the show event and the copy button. While the page is visible, render() also hands the
 * current key to the model, which starts a run only when that key is new. Hiding the page cancels
 * the keyed run.
 */
#include "app/settings/DiagnosticsView.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/SettingsStatusLine.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/settings/SourceReadinessList.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

}  // namespace

// The model takes its routes from the services_ member, since the parameter has been moved from by
// then. This relies on services_ being declared before model_ in the class.
DiagnosticsView::DiagnosticsView(const SettingsPaneEnvironment& environment, DiagnosticsPaneServices services,
                                 QWidget* parent)
    : SettingsForm(parent),
      environment_(environment),
      services_(std::move(services)),
      model_(std::make_shared<DiagnosticsPageModel>(services_.routes)) {
    QVBoxLayout& notice = addSection();
    auto* recovered = new SettingsStatusLine(this);
    recovered->setStatus(
        {SettingsText::key("Settings were recovered after a damaged preferences file. Review your choices."),
         "exclamationmark.triangle.fill", SettingsStatusTone::orange},
        true);
    notice.addWidget(recovered);
    // Read after addWidget, which can move the line into the widget that holds the section. Read
    // earlier, it would be this page itself, and render() would hide the whole page along with the
    // notice.
    recoveredNotice_ = recovered->parentWidget();

    QVBoxLayout& setup = addSection(text("Setup check"));
    readiness_ = new SourceReadinessList([show = environment_.showSettings](SettingsTab tab) { show(tab); }, this);
    setup.addWidget(readiness_);
    refreshButton_ = new QPushButton(text("Refresh"), this);
    connect(refreshButton_, &QPushButton::clicked, this, [this] { model_->refresh(); });
    setup.addWidget(refreshButton_, 0, Qt::AlignLeft);

    QVBoxLayout& diagnostics = addSection(text("Diagnostics"));
    report_ = new QPlainTextEdit(this);
    report_->setReadOnly(true);
    report_->setFixedHeight(180);
    report_->setFont(SettingsTextStyle::monospacedBody(SettingsTextStyle::caption(font())));
    report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    diagnostics.addWidget(report_);
    auto* buttons = new QHBoxLayout;
    copyButton_ = new QPushButton(text("Copy report"), this);
    connect(copyButton_, &QPushButton::clicked, this, [this] {
        // Set before the copy starts and cleared in its callback, so the button stays disabled for
        // the whole time and copies cannot overlap.
        isCopying_ = true;
        render();
        // `this` is captured as a plain pointer, and the weak pointer is the test for whether it
        // may still be used. Capturing a shared pointer instead would keep the model alive and
        // make that test useless.
        services_.copyReport([weakModel = std::weak_ptr(model_), this] {
            // The page may have gone while the copy was prepared: its model went with it.
            if (weakModel.expired()) return;
            isCopying_ = false;
            render();
        });
    });
    auto* testEvent = new QPushButton(text("Send test event"), this);
    connect(testEvent, &QPushButton::clicked, this, [this] { services_.submitTestEvent(); });
    buttons->addWidget(copyButton_);
    buttons->addWidget(testEvent);
    buttons->addStretch(1);
    diagnostics.addLayout(buttons);
    copyOutcome_ = new SettingsStatusLine(this);
    diagnostics.addWidget(copyOutcome_);
    diagnostics.addWidget(SettingsTextStyle::makeCaption(
        text("The report contains capability and counter data only — never event contents or device names."), this));

    // One handler serves every source of change and ignores the value passed, because render()
    // reads all current values itself.
    const auto rerender = [this](const auto&) { render(); };
    observations_.push_back(model_->report().addObserver(rerender));
    observations_.push_back(model_->readiness().addObserver(rerender));
    observations_.push_back(model_->isRefreshing().addObserver(rerender));
    observations_.push_back(services_.safeMode.addObserver(rerender));
    observations_.push_back(services_.recoveredFromCorruption.addObserver(rerender));
    observations_.push_back(services_.copySucceeded.addObserver(rerender));
    observations_.push_back(environment_.settings.schema().addObserver(rerender));
    observations_.push_back(services_.coordinatorRevision.addObserver(rerender));
    // Fills the widgets for the first time. The page is not visible yet, so this starts no refresh
    // run; the show event does.
    render();
}

void DiagnosticsView::render() {
    recoveredNotice_->setVisible(services_.recoveredFromCorruption.value());
    readiness_->setEntries(model_->readiness().value(), services_.safeMode.value(), model_->isRefreshing().value());
    refreshButton_->setEnabled(!model_->isRefreshing().value());
    const std::string& report = model_->report().value();
    // An empty report means that no run has finished yet, so a placeholder is shown and the copy
    // button below stays disabled.
    const QString shown = report.empty() ? text("Collecting…") : QString::fromStdString(report);
    // setPlainText resets the scroll position and the selection, so unchanged text is left alone
    // when some other value caused the render.
    if (report_->toPlainText() != shown) report_->setPlainText(shown);
    copyButton_->setEnabled(!report.empty() && !isCopying_);
    const std::optional<bool> copied = services_.copySucceeded.value();
    // No value means there is no copy outcome to show; the line is hidden and its old status stays
    // unseen.
    copyOutcome_->setVisible(copied.has_value());
    if (copied) {
        copyOutcome_->setStatus(*copied ? SettingsStatusLabel{SettingsText::key("Report copied"), "checkmark.circle",
                                                              SettingsStatusTone::secondary}
                                        : SettingsStatusLabel{SettingsText::key("Could not copy the report."),
                                                              "exclamationmark.triangle", SettingsStatusTone::orange},
                                true);
    }
    // Settings changes that leave the sources equal give an equal key and start nothing. When an
    // edit to the sources is followed by the coordinator's revision moving from 4 to 5, each gives
    // a new key, and the second run replaces the first if that is still going.
    if (isVisible()) {
        model_->show({environment_.settings.document().sources, services_.coordinatorRevision.value()});
    }
}

void DiagnosticsView::showEvent(QShowEvent* event) {
    SettingsForm::showEvent(event);
    // Qt already reports the widget as visible here, so this render passes the key on and starts
    // the keyed run.
    render();
}

void DiagnosticsView::hideEvent(QHideEvent* event) {
    SettingsForm::hideEvent(event);
    // Drops the key as well, so coming back to the page collects everything afresh. A run started
    // by the Refresh button carries on.
    model_->hide();
}

}  // namespace nimbrel
