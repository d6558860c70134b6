/*
 * Builds the permissions and privacy page and keeps its rows up to date. The constructor creates
 * the widgets once and stores a closure that rewrites each changing part from current values; a
 * change in an observed status, request flag, model value or the settings runs it again in full.
 * Showing the page starts the model's polling and follows the application's activation, and hiding
 * it ends both, so a hidden page does no periodic reading.
 */
#include "app/settings/PermissionsPrivacyView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/PermissionsPagePresentation.h"
#include "app/settings/SettingsTextLabel.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/settings/SourcesPagePresentation.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;
namespace PermissionsPresentation = PermissionsPagePresentation;

// One permission row: title and status at the top, the explanation, and the action line.
struct PermissionRow {
    QLabel* status;
    // Kept because the Focus row's text is chosen at each render; the other rows keep the text
    // they were built with.
    QLabel* explanation;
    // Set together with progress or not at all: show() tests this pointer alone before using both.
    QPushButton* request = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* sources;
    QPushButton* openSettings;
    QWidget* actions;

    void show(const PermissionsPresentation::Actions& shown) const {
        if (request) {
            request->setVisible(shown.request);
            request->setEnabled(!shown.requestInFlight);
            progress->setVisible(shown.request && shown.requestInFlight);
        }
        sources->setVisible(shown.sources);
        openSettings->setVisible(shown.openSystemSettings);
        // Hiding the container as well keeps a row without buttons from holding an empty line.
        // Progress needs no term here, since it appears only beside the request button.
        actions->setVisible(shown.request || shown.sources || shown.openSystemSettings);
    }
};

constexpr std::string_view noPermissionNeeded = "No permission needed";

// Text is the untranslated key; showStatus receives it as a settings text, and the fill is chosen
// by comparing it before translation.
void showBadge(QLabel& badge, std::string_view text, SettingsStatusTone tone) {
    showStatus(badge, SettingsText::key(text), tone);
    // The tone is resolved against the parent's palette, so colours set on the badge itself have
    // no part in it.
    const QColor color = toneColor(tone, badge.parentWidget() ? badge.parentWidget()->palette() : QPalette());
    // Two badges share the secondary tone: "No permission needed" gets the fainter 0.14, while
    // "Not requested" gets 0.18 like the coloured ones.
    const double fill = tone == SettingsStatusTone::secondary && text == noPermissionNeeded ? 0.14 : 0.18;
    // Text and background use one colour, the background with the fill as its alpha. QString::arg
    // writes the fraction with a dot whatever the locale, as a style sheet needs.
    badge.setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, %5); border-radius: 9px; "
                                       "padding: 2px 8px; }")
                            .arg(color.name())
                            .arg(color.red())
                            .arg(color.green())
                            .arg(color.blue())
                            .arg(fill));
}

}  // namespace

// The model copies its routes from services_, not from the moved-from parameter, so services_ has
// to be initialised before model_.
PermissionsPrivacyView::PermissionsPrivacyView(const SettingsPaneEnvironment& environment,
                                               PermissionsPaneServices services, QWidget* parent)
    : SettingsForm(parent),
      environment_(environment),
      services_(std::move(services)),
      model_(std::make_shared<PermissionsPageModel>(services_.routes, services_.clock)) {
    QVBoxLayout& permissions = addSection(text("Permissions"));
    // Builds one row and returns pointers to the parts that change; the widgets themselves belong
    // to the page. A null request title leaves out the request button and its progress bar, and
    // the request callback is then unused. The other two buttons exist in every row and are shown
    // or hidden by the render.
    const auto addRow = [&](const char* title, const char* explanation, const char* requestTitle,
                            std::function<void()> request) {
        auto* row = new QWidget(this);
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* header = new QHBoxLayout;
        auto* titleLabel = new QLabel(text(title), row);
        auto* status = new QLabel(row);
        status->setFont(SettingsTextStyle::caption(font()));
        header->addWidget(titleLabel);
        header->addStretch(1);
        header->addWidget(status, 0, Qt::AlignVCenter);
        layout->addLayout(header);
        auto* note = SettingsTextStyle::makeCaption(text(explanation), row);
        layout->addWidget(note);
        auto* actions = new QWidget(row);
        auto* line = new QHBoxLayout(actions);
        line->setContentsMargins(0, 0, 0, 0);
        PermissionRow shown{status, note, nullptr, nullptr, nullptr, nullptr, actions};
        if (requestTitle) {
            shown.request = new QPushButton(text(requestTitle), actions);
            connect(shown.request, &QPushButton::clicked, this, std::move(request));
            line->addWidget(shown.request);
            shown.progress = new QProgressBar(actions);
            // An empty range makes Qt draw a busy indicator, as a request reports no progress.
            shown.progress->setRange(0, 0);
            shown.progress->setMaximumWidth(60);
            shown.progress->setMaximumHeight(10);
            line->addWidget(shown.progress);
        }
        shown.sources = new QPushButton(text("Sources"), actions);
        connect(shown.sources, &QPushButton::clicked, this,
                [show = environment_.showSettings] { show(SettingsTab::sources); });
        shown.openSettings = new QPushButton(text("Open Desktop Settings"), actions);
        connect(shown.openSettings, &QPushButton::clicked, this, [this] { services_.openSystemSettings(); });
        line->addWidget(shown.sources);
        line->addWidget(shown.openSettings);
        line->addStretch(1);
        layout->addWidget(actions);
        permissions.addWidget(row);
        return shown;
    };

    const PermissionRow notifications = addRow(
        "Notifications",
        "Used only for Nimbrel's own timer alerts. Other apps' notifications are never read — the desktop provides no "
        "such access.",
        "Allow notifications…", [this] { services_.requestNotifications(); });
    const PermissionRow calendars =
        addRow("Calendar",
               "Reads upcoming events and creates only the events you save in Quick Add. Calendar data stays on this "
               "computer and is never logged.",
               "Allow calendar…", [this] { services_.requestCalendars(); });
    const PermissionRow bluetooth = addRow(
        "Bluetooth",
        "Bluetooth access is requested only after you enable the source. Shows connected audio devices and reported "
        "charge levels when available; device names and charge levels stay on this computer.",
        nullptr, {});
    const PermissionRow automation = addRow(
        "Players and task lists",
        "The media players and the calendar's task lists are each reached apart, over the desktop's session bus, "
        "which asks no permission. Nimbrel only reads playback or today's tasks and sends actions you choose.",
        nullptr, {});
    // The explanation starts empty because the render below fills it in.
    const PermissionRow focus = addRow("Focus", "", nullptr, {});
    // This badge depends on no state, so it is set once here and the render leaves it alone.
    showBadge(*automation.status, noPermissionNeeded, SettingsStatusTone::secondary);

    // The rows are captured by copy, since they are locals of the constructor and the closure runs
    // long after it. The pointers in them stay good because the page owns the widgets.
    renders_.push_back([this, notifications, calendars, bluetooth, automation, focus] {
        const SourceSettings& sources = environment_.settings.document().sources;
        const bool canOpenSettings = services_.canOpenSystemSettings.value();
        // Every row passes through the filter here, so a desktop without a settings application
        // shows that button nowhere.
        const auto show = [canOpenSettings](const PermissionRow& row, const PermissionsPresentation::Actions& actions) {
            row.show(PermissionsPresentation::reachable(actions, canOpenSettings));
        };
        const auto badge = [](QLabel& label, PermissionStatus status) {
            const auto shown = PermissionsPresentation::badge(status);
            showBadge(label, shown.text, shown.tone);
        };
        badge(*notifications.status, services_.notifications.value());
        // While undetermined with a request running, the button is visible but disabled and the
        // progress shows; once the status is authorized, both go and the whole action line is
        // hidden.
        show(notifications, PermissionsPresentation::requestableActions(services_.notifications.value(),
                                                                        services_.isRequestingNotifications.value()));
        badge(*calendars.status, services_.calendars.value());
        show(calendars, PermissionsPresentation::requestableActions(services_.calendars.value(),
                                                                    services_.isRequestingCalendars.value()));
        // Read once, so badge and buttons agree. With no authorization at all the badge says
        // "Unavailable" and the action line disappears; with notDetermined it says "Not requested"
        // beside the sources button.
        const std::optional<BluetoothAuthorizationState> authorization = model_->bluetoothAuthorization().value();
        badge(*bluetooth.status, PermissionsPresentation::badgeStatus(authorization));
        show(bluetooth, PermissionsPresentation::bluetoothActions(authorization));
        show(automation, {.sources = true});
        const CapabilityState capability = model_->focusCapability().value();
        // Focus shows a readiness title or "Off" as plain status text, without the filled badge of
        // the other rows.
        showStatus(*focus.status, SettingsText::key(PermissionsPresentation::focusStatus(sources, capability)),
                   SettingsStatusTone::secondary);
        // The store is asked at each render, not observed, so a new answer appears with the next
        // render.
        focus.explanation->setText(text(SourcesPagePresentation::focusCaption(services_.focusStoreUsable())));
        show(focus, PermissionsPresentation::focusActions(sources, capability));
    });

    QVBoxLayout& privacy = addSection(text("Privacy"));
    auto* statement =
        new QLabel(text("Calendar events, track titles, device names and clipboard history stay on this "
                        "computer. Update checks contact Nimbrel's release server; no usage analytics are "
                        "collected."),
                   this);
    // Without this QLabel would guess the format, and a translation resembling markup could be
    // drawn as rich text.
    statement->setTextFormat(Qt::PlainText);
    statement->setWordWrap(true);
    statement->setFont(SettingsTextStyle::callout(font()));
    privacy.addWidget(statement);
    privacy.addWidget(
        SettingsTextStyle::makeCaption(text("Analytics: off (there is nothing to turn on in this version)."), this));

    // Generic because the observed values differ in type. The value is ignored: the render reads
    // everything afresh.
    const auto rerender = [this](const auto&) { render(); };
    // A braced list needs a single element type, so the status readers and the boolean ones take
    // separate loops.
    for (const auto& reader : {services_.notifications, services_.calendars})
        observations_.push_back(reader.addObserver(rerender));
    for (const auto& reader :
         {services_.isRequestingNotifications, services_.isRequestingCalendars, services_.canOpenSystemSettings})
        observations_.push_back(reader.addObserver(rerender));
    observations_.push_back(model_->bluetoothAuthorization().addObserver(rerender));
    observations_.push_back(model_->focusCapability().addObserver(rerender));
    // The settings are watched because the Focus switch decides that row's status and its settings
    // button.
    observations_.push_back(environment_.settings.schema().addObserver(rerender));
    // Until this first pass no button has been hidden and the changing statuses are blank.
    render();
}

void PermissionsPrivacyView::render() {
    for (const auto& show : renders_)
        show();
}

void PermissionsPrivacyView::showEvent(QShowEvent* event) {
    SettingsForm::showEvent(event);
    model_->show();
    if (const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The connection is kept so that hiding can break it; otherwise each showing would add one
        // more, and a single activation would refresh several times.
        activation_ =
            connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) model_->applicationBecameActive();
            });
    }
}

void PermissionsPrivacyView::hideEvent(QHideEvent* event) {
    SettingsForm::hideEvent(event);
    model_->hide();
    // If no connection was made, the handle is empty and disconnect merely returns false.
    disconnect(activation_);
}

}  // namespace nimbrel
