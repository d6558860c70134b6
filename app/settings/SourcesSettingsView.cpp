/*
 * Builds the sources page once and afterwards only updates it. For each section the constructor
 * registers control bindings in refresh_ and adds closures to renders_, which write captions and
 * set visibility from current values. render() runs those closures and, while the page is visible,
 * passes the model an identity made of the settings, safe mode and revisions. The model then
 * fetches a snapshot if that identity is new, and the snapshot's arrival calls render() again
 * through an observer. Hiding the page ends the model's task, and showing it starts one.
 */
#include "app/settings/SourcesSettingsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/settings/CalendarAlertOverrideSettingsRow.h"
#include "app/settings/CalendarPermissionRecoveryControls.h"
#include "app/settings/FeaturePagePresentation.h"
#include "app/settings/ManagedSourceAlertSettingsRow.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsStatusLine.h"
#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextLabel.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/settings/SourceActivityStatusPresentation.h"
#include "app/settings/SourceReadinessPolicy.h"
#include "app/shell/SettingsStore.h"
#include "core/media/MediaPlayerNames.h"
#include "core/settings/SourceSwitchKey.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;
namespace SourcesPresentation = SourcesPagePresentation;

// The label starts empty; a render closure fills it, so a caller that makes one must also register
// such a closure.
QLabel* captionLabel(QWidget* parent) {
    return SettingsTextStyle::makeCaption({}, parent);
}

// A switch with its status caption under it.
struct SwitchRow {
    // The pointers are not owned here. The widgets belong to their Qt parents, so render closures
    // can hold copies of the struct for as long as the page lives.
    QWidget* widget;
    QCheckBox* toggle;
    QLabel* caption;
};

SwitchRow switchRow(const QString& title, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* toggle = new QCheckBox(title, widget);
    auto* caption = captionLabel(widget);
    layout->addWidget(toggle);
    layout->addWidget(caption);
    return {widget, toggle, caption};
}

// The switch's binding; its control is named after the switch's stored key, so that the settings window
// can be opened at it.
SettingsBinding<bool> sourceSwitch(SettingsStore& settings, bool SourceSettings::*field, QWidget& control) {
    // The object name is derived from the same field as the binding, so the name and the stored
    // switch cannot drift apart.
    control.setObjectName(QString::fromStdString(sourceSwitchKey(field)));
    return settings.binding(&SettingsSchema::sources, field);
}

}  // namespace

// The model is built from services_.routes and not from the parameter, which has been moved from
// by then. The closures below capture this and read through environment_ and services_, so they
// work on current values and not on those of construction time.
SourcesSettingsView::SourcesSettingsView(const SettingsPaneEnvironment& environment, SourcesPaneServices services,
                                         QWidget* parent)
    : SettingsForm(parent),
      environment_(environment),
      services_(std::move(services)),
      model_(std::make_shared<SourcesPageModel>(services_.routes, services_.clock)),
      refresh_(environment.settings.schema()) {
    SettingsStore& settings = environment_.settings;
    // sources and safeMode are small readers that hold only this. Render closures copy them and
    // call them on each run, so an edit shows at the next render without anything being registered
    // again.
    const auto sources = [this]() -> const SourceSettings& { return environment_.settings.document().sources; };
    const auto safeMode = [this] { return services_.safeMode.value(); };
    // Returns a ready click handler for one tab. It carries its own copy of the showSettings
    // function, so it does not depend on this local lambda once the constructor has returned.
    const auto showTab = [this](SettingsTab tab) {
        const auto show = environment_.showSettings;
        return [show, tab] { show(tab); };
    };

    // The readiness line.
    QVBoxLayout& intro = addSection();
    intro.setSpacing(7);
    auto* headline = new QWidget(this);
    auto* headlineRow = new QHBoxLayout(headline);
    headlineRow->setContentsMargins(0, 0, 0, 0);
    auto* headlineText = new QLabel(text("Choose what Nimbrel can show"), headline);
    QFont headlineFont = headlineText->font();
    headlineFont.setBold(true);
    headlineText->setFont(headlineFont);
    headlineRow->addWidget(new SettingsSymbol(QStringLiteral("sparkle"), headlineFont.pointSizeF(),
                                              palette().color(QPalette::Highlight), headline));
    headlineRow->addWidget(headlineText, 1);
    intro.addWidget(headline);
    intro.addWidget(SettingsTextStyle::makeCaption(
        text("Optional sources stay off until you enable them. Everything runs locally on this computer."), this));
    auto* readinessRow = new QHBoxLayout;
    auto* readiness = new SettingsStatusLine(this);
    auto* reviewPermissions = new QPushButton(text("Review permissions"), this);
    reviewPermissions->setFont(SettingsTextStyle::callout(reviewPermissions->font()));
    connect(reviewPermissions, &QPushButton::clicked, this, showTab(SettingsTab::permissions));
    readinessRow->addWidget(readiness, 1);
    readinessRow->addWidget(reviewPermissions, 0, Qt::AlignVCenter);
    intro.addLayout(readinessRow);
    // The count and the empty test both use the same snapshot. Before the first snapshot, volume,
    // power and connectivity alone would give a count of 3, but the empty list makes the label
    // read "Collecting…".
    renders_.push_back([this, readiness, sources, safeMode] {
        const auto& capabilities = model_->capabilities().value();
        const auto items = SourceReadinessPolicy::items(sources(), capabilities, safeMode());
        readiness->setStatus(SourcesPresentation::readinessLabel(safeMode(), capabilities.empty(),
                                                                 SourceReadinessPolicy::attentionCount(items)));
    });

    // A source's switch and caption; the sound and battery switches give way to a managed row when the
    // system's own indicators take their alerts.
    const auto addSourceRow = [&](QVBoxLayout& section, const char* title, bool SourceSettings::*field,
                                  const SourceID& id) -> QWidget* {
        // This lambda captures by reference and is called only while the constructor runs. The
        // closure it adds to renders_ outlives it, and therefore copies the row, the field pointer
        // and the id.
        const SwitchRow row = switchRow(text(title), this);
        // The binding drives the tick box and the closure below drives the caption. Both read the
        // same field, so the two cannot speak of different switches.
        refresh_.add(SettingsControlBinding::toggle(*row.toggle, sourceSwitch(settings, field, *row.toggle)));
        renders_.push_back([this, row, field, id, sources, safeMode] {
            const SettingsText caption =
                SourcesPresentation::sourceCaption(id, sources().*field, safeMode(), model_->capabilities().value());
            row.caption->setText(shownText(caption));
        });
        section.addWidget(row.widget);
        // The row widget is returned so that addManagedRow can hide it; callers without a managed
        // row ignore it.
        return row.widget;
    };
    const auto addManagedRow = [&](QVBoxLayout& section, QWidget* switchWidget, const char* title, const char* status,
                                   const char* detail, const SourceID& id) {
        // The managed row is added right after the switch it replaces, so the swap does not move
        // the rest of the section. Its button leads to the general tab.
        auto* managed = new ManagedSourceAlertSettingsRow(text(title), text(status), text(detail),
                                                          showTab(SettingsTab::general), this);
        section.addWidget(managed);
        renders_.push_back([this, managed, switchWidget, id] {
            // Asked anew on each render, because the alert profile can change while the page
            // exists. The two calls below take opposite values, so exactly one of the two rows is
            // offered. The saved switch itself is not touched.
            const bool byTheSystem = SourcesPresentation::sourceAlertIsManagedBySystem(
                id, services_.desktopShowsVolumePopup,
                environment_.settings.document().notifications.systemIntegration);
            managed->setVisible(byTheSystem);
            switchWidget->setVisible(!byTheSystem);
        });
    };

    QVBoxLayout& builtIn = addSection(text("Built-in sources (no permissions needed)"));
    QWidget* sound = addSourceRow(builtIn, "Sound notifications", &SourceSettings::volumeEnabled, SourceID::volume());
    addManagedRow(builtIn, sound, "Sound notifications", "Provided by the desktop",
                  "Volume feedback is provided by the desktop.", SourceID::volume());
    QWidget* battery = addSourceRow(builtIn, "Battery notifications", &SourceSettings::powerEnabled, SourceID::power());
    addManagedRow(builtIn, battery, "Battery notifications", "Off in this profile",
                  "Your saved alert choices stay intact. Live battery status remains on the System page.",
                  SourceID::power());
    // Network and timer get no managed row, since sourceAlertIsManagedBySystem answers false for
    // each id other than volume and power.
    addSourceRow(builtIn, "Network notifications", &SourceSettings::connectivityEnabled, SourceID::connectivity());
    addSourceRow(builtIn, "Timer", &SourceSettings::timerEnabled, SourceID::timer());
    builtIn.addWidget(SettingsTextStyle::makeCaption(
        text("Battery, volume and connection status stay available on the System page even with notifications off. "
             "Where the desktop shows its own volume popup, the island does not show a second one."),
        this));
    builtIn.addWidget(SettingsTextStyle::makeCaption(
        text("Durations, thresholds and how each notification looks live on the Battery, Bluetooth, Sound, Focus and "
             "Network pages."),
        this));

    QVBoxLayout& players = addSection(text("Media players"));
    struct Player {
        MediaProviderID provider;
        bool SourceSettings::*field;
    };
    // The stored keys keep the players' first names; the rows say what they are on this desktop.
    for (const Player& player : {Player{MediaProviderID::otherPlayers, &SourceSettings::otherPlayersEnabled},
                                 Player{MediaProviderID::spotify, &SourceSettings::spotifyEnabled}}) {
        // The provider and the field are copied out of the loop's temporary list, because the
        // render closure runs long after that list is gone.
        const MediaProviderID provider = player.provider;
        bool SourceSettings::*field = player.field;
        const SwitchRow row = switchRow(text(MediaPlayerNames::sourceTitle(provider)), this);
        refresh_.add(SettingsControlBinding::toggle(*row.toggle, sourceSwitch(settings, field, *row.toggle)));
        // The note is a second caption inside the row's own widget, below the status caption, so
        // it stays with the player it explains.
        auto* startNote = captionLabel(row.widget);
        row.widget->layout()->addWidget(startNote);
        renders_.push_back([this, row, startNote, provider, field, sources, safeMode] {
            // Status and presence are asked for in one render and judged together, so the caption
            // and the note describe the same moment.
            const SourcesPresentation::MediaPlayerRowPresentation shown = SourcesPresentation::mediaPlayerRow(
                sources().*field, safeMode(), services_.playerStatus(provider), services_.playerPresence(provider));
            row.caption->setText(shownText(shown.caption));
            startNote->setText(shown.startNote ? text(*shown.startNote) : QString());
            // Hidden and not just emptied when there is no note, so that no blank line stays under
            // the caption.
            startNote->setVisible(shown.startNote.has_value());
        });
        players.addWidget(row.widget);
    }
    players.addWidget(SettingsTextStyle::makeCaption(
        text("Other players are every player the desktop's media controls show (mpv, a browser, any other) but "
             "Spotify. Nimbrel only reads what's playing and sends transport commands — nothing else."),
        this));

    QVBoxLayout& bluetooth = addSection(text("Bluetooth audio"));
    const SwitchRow bluetoothRow = switchRow(text("Headphones and speakers"), this);
    refresh_.add(SettingsControlBinding::toggle(
        *bluetoothRow.toggle, sourceSwitch(settings, &SourceSettings::bluetoothAudioEnabled, *bluetoothRow.toggle)));
    bluetooth.addWidget(bluetoothRow.widget);
    bluetooth.addWidget(SettingsTextStyle::makeCaption(
        text("Bluetooth access is requested only after you enable the source. Shows connected audio devices and "
             "reported charge levels when available; device names and charge levels stay on this computer."),
        this));
    renders_.push_back([this, bluetoothRow, sources, safeMode] {
        const bool on = sources().bluetoothAudioEnabled;
        const BluetoothAuthorizationState authorization = model_->bluetoothAuthorization().value();
        // Caption and tone are both derived from this one status, so the words and the colour
        // agree. An authorization change reaches this closure through the observer registered at
        // the end of the constructor.
        const auto status =
            SourcesPresentation::bluetoothStatus(on, safeMode(), authorization, model_->capabilities().value());
        showStatus(*bluetoothRow.caption, SettingsText::key(SourcesPresentation::caption(status)),
                   SourcesPresentation::tone(status));
    });

    QVBoxLayout& calendar = addSection(text("Calendar"));
    auto* calendarSwitch = new QCheckBox(text("Next event on the island"), this);
    // The plain binding is kept so that the one below can wrap it: reading goes straight through,
    // while writing gets the permission step added. The object name is set here as for the other
    // switches.
    const auto calendarEnabled = sourceSwitch(settings, &SourceSettings::calendarEnabled, *calendarSwitch);
    // The switch is saved first; switching it on while access was never asked for then asks once.
    refresh_.add(SettingsControlBinding::toggle(
        *calendarSwitch, SettingsBinding<bool>{calendarEnabled.get, [this, calendarEnabled](const bool& on) {
                                                   // Saving comes first, so the source is already on in
                                                   // the settings when the permission request goes out.
                                                   calendarEnabled.set(on);
                                                   // Only a permission that was not asked for yet leads
                                                   // to a request. After a refusal, switching on again
                                                   // just saves the choice, and a new request is left
                                                   // to the recovery controls below.
                                                   if (on && services_.calendarPermission() ==
                                                                 PermissionStatus::notDetermined) {
                                                       services_.requestCalendars();
                                                   }
                                               }}));
    // The switch and its status share a widget with a spacing of 2, which keeps the caption close
    // to the switch and apart from the rows that follow.
    auto* calendarHead = new QWidget(this);
    auto* calendarHeadLayout = new QVBoxLayout(calendarHead);
    calendarHeadLayout->setContentsMargins(0, 0, 0, 0);
    calendarHeadLayout->setSpacing(2);
    calendarHeadLayout->addWidget(calendarSwitch);
    auto* calendarStatus = captionLabel(calendarHead);
    calendarHeadLayout->addWidget(calendarStatus);
    calendar.addWidget(calendarHead);
    auto* calendarOverride = new CalendarAlertOverrideSettingsRow(showTab(SettingsTab::general), this);
    calendar.addWidget(calendarOverride);
    auto* calendarRecovery = new CalendarPermissionRecoveryControls([this] { services_.requestCalendars(); }, this);
    calendar.addWidget(calendarRecovery);
    renders_.push_back([this, calendarStatus, calendarOverride, calendarRecovery, sources, safeMode] {
        const bool on = sources().calendarEnabled;
        // The permission is read once and used for the caption, the section flags and the recovery
        // controls, so the three cannot disagree within one render.
        const PermissionStatus permission = services_.calendarPermission();
        calendarStatus->setText(text(
            FeaturePagePresentation::calendarSourceCaption(on, safeMode(), permission, services_.calendarState())));
        const auto shown =
            SourcesPresentation::calendarSection(environment_.settings.document(), safeMode(), permission);
        calendarOverride->setSafeMode(safeMode());
        calendarOverride->setVisible(shown.alertOverride);
        calendarRecovery->setState(permission, services_.isRequestingCalendars());
        // Comes after setState, so that the controls end up hidden outside their case whatever
        // that call did to their visibility.
        if (!shown.recovery) calendarRecovery->hide();
    });
    auto* lookahead = new QComboBox(this);
    auto* leadTime = new QComboBox(this);
    // Each choice pairs the value to be stored with its label: 8 becomes 8.0 with the text made
    // from "%d h". Minutes stay whole numbers.
    std::vector<std::pair<double, QString>> hours;
    for (const int choice : {2, 4, 8, 12, 24})
        hours.emplace_back(choice, localizedFormat("%d h", choice));
    std::vector<std::pair<std::int64_t, QString>> minutes;
    for (const int choice : {1, 3, 5, 10, 15})
        minutes.emplace_back(choice, localizedFormat("%d min", choice));
    refresh_.add(SettingsControlBinding::choice(
        *lookahead, settings.binding(&SettingsSchema::sources, &SourceSettings::calendarLookaheadHours), hours));
    refresh_.add(SettingsControlBinding::choice(
        *leadTime, settings.binding(&SettingsSchema::sources, &SourceSettings::calendarLeadMinutes), minutes));
    auto* pickers = new QWidget(this);
    auto* pickerForm = new QFormLayout(pickers);
    pickerForm->setContentsMargins(0, 0, 0, 0);
    pickerForm->addRow(text("Lookahead"), lookahead);
    pickerForm->addRow(text("Lead time"), leadTime);
    calendar.addWidget(pickers);
    auto* calendarsToggle = new QToolButton(this);
    calendarsToggle->setText(text("Calendars"));
    calendarsToggle->setCheckable(true);
    calendarsToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    calendarsToggle->setArrowType(Qt::RightArrow);
    calendarsToggle->setAutoRaise(true);
    auto* calendarList = new QWidget(this);
    auto* calendarListLayout = new QVBoxLayout(calendarList);
    calendarListLayout->setContentsMargins(18, 0, 0, 0);
    // The list starts folded, to match the unchecked button and its right arrow. From then on the
    // button's checked state decides, and both the handler below and the later render closure
    // follow it.
    calendarList->setVisible(false);
    connect(calendarsToggle, &QToolButton::toggled, this, [calendarsToggle, calendarList](bool open) {
        calendarsToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        calendarList->setVisible(open);
    });
    calendar.addWidget(calendarsToggle, 0, Qt::AlignLeft);
    calendar.addWidget(calendarList);
    // One switch per calendar, rebuilt when the store's list changes; a switch on reads the calendar.
    auto shownCalendars = std::make_shared<std::vector<CalendarDescriptor>>();
    // shownCalendars is shared with the next closure, which needs to know whether any calendar is
    // listed. This one is added first, and render() runs them in that order, so the next one sees
    // the list already updated.
    renders_.push_back([this, calendarListLayout, calendarList, shownCalendars] {
        const std::vector<CalendarDescriptor> known = services_.calendars();
        // The boxes are rebuilt only when the list differs. A render that brings the same
        // calendars keeps the existing boxes, with their keyboard focus and connections.
        if (known != *shownCalendars) {
            *shownCalendars = known;
            while (QLayoutItem* item = calendarListLayout->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            for (const CalendarDescriptor& descriptor : known) {
                auto* box = new QCheckBox(QString::fromStdString(descriptor.settingsDisplayName()), calendarList);
                const std::string id = descriptor.id;
                const WeakReference<SettingsStore> weakSettings = environment_.settings.weakReference();
                // The handler copies the id and holds the store weakly, so it depends neither on
                // the descriptor nor on the store still existing. With the box as context, the
                // connection ends when the box is deleted.
                connect(box, &QCheckBox::toggled, box, [weakSettings, id](bool included) {
                    if (const auto store = weakSettings.get()) {
                        store->update([&](SettingsSchema& document) {
                            auto& excluded = document.sources.excludedCalendarIDs;
                            // The settings hold the calendars left out, not those read. Ticking a
                            // box erases its id and clearing it inserts the id, so a calendar that
                            // appears for the first time is included without any entry.
                            if (included) {
                                excluded.erase(id);
                            } else {
                                excluded.insert(id);
                            }
                        });
                    }
                });
                calendarListLayout->addWidget(box);
            }
        }
        // Runs on each render and not just after a rebuild, so a change made elsewhere to the
        // excluded set also reaches the boxes.
        const auto& excluded = environment_.settings.document().sources.excludedCalendarIDs;
        for (int index = 0; index < calendarListLayout->count(); ++index) {
            auto* box = qobject_cast<QCheckBox*>(calendarListLayout->itemAt(index)->widget());
            // Without the blocker, setChecked would emit toggled and write back to the store. A
            // new box starts cleared, so showing an included calendar would already cause an
            // update nobody asked for.
            const QSignalBlocker blocker(box);
            // The box at position n belongs to the nth shown calendar, because the rebuild adds
            // one box per descriptor in that order. Nothing else may be put into this layout.
            box->setChecked(!excluded.contains((*shownCalendars)[static_cast<std::size_t>(index)].id));
        }
    });
    renders_.push_back(
        [this, pickers, lookahead, leadTime, calendarsToggle, calendarList, shownCalendars, sources, safeMode] {
            const auto shown = SourcesPresentation::calendarSection(environment_.settings.document(), safeMode(),
                                                                    services_.calendarPermission());
            // What is visible and what is enabled are decided apart. In safe mode with access
            // granted the pickers stay in view but are disabled, so the saved choices can still be
            // read.
            pickers->setVisible(shown.choices);
            lookahead->setEnabled(!safeMode());
            leadTime->setEnabled(shown.leadTimeEnabled);
            // The toggle needs both access and at least one calendar; with an empty list there
            // would be nothing to unfold.
            const bool listed = shown.choices && !shownCalendars->empty();
            calendarsToggle->setVisible(listed);
            calendarsToggle->setEnabled(!safeMode());
            // Takes the fold state from the button, so a list that was open before it vanished
            // comes back open.
            calendarList->setVisible(listed && calendarsToggle->isChecked());
            calendarList->setEnabled(!safeMode());
        });
    calendar.addWidget(SettingsTextStyle::makeCaption(
        text("Reads upcoming events and creates only the events you save in Quick Add. Calendar data stays on this "
             "computer and is never logged."),
        this));

    QVBoxLayout& tasks = addSection(text("Tasks"));
    addSourceRow(tasks, "Calendar task lists", &SourceSettings::toDosEnabled, SourceID::tasks());
    tasks.addWidget(SettingsTextStyle::makeCaption(
        text("Shows the tasks due today and overdue from your calendar's task lists on the island, and lets you "
             "check them off. Nimbrel only reads them and completes the tasks you tap."),
        this));

    QVBoxLayout& focus = addSection(text("Focus"));
    addSourceRow(focus, "Focus", &SourceSettings::focusEnabled, SourceID::focus());
    auto* focusNote = captionLabel(this);
    focus.addWidget(focusNote);
    renders_.push_back([this, focusNote] {
        // Looked up on each render, so the note switches between its two texts if the store
        // becomes usable or stops being so.
        focusNote->setText(text(SourcesPresentation::focusCaption(services_.focusStoreUsable())));
    });

    QVBoxLayout& clipboard = addSection(text("Clipboard History"));
    const SwitchRow clipboardRow = switchRow(text("Remember new text copies"), this);
    refresh_.add(SettingsControlBinding::toggle(
        *clipboardRow.toggle, sourceSwitch(settings, &SourceSettings::clipboardHistoryEnabled, *clipboardRow.toggle)));
    clipboard.addWidget(clipboardRow.widget);
    clipboard.addWidget(SettingsTextStyle::makeCaption(
        text("Strictly opt-in and memory-only. Existing clipboard contents are not imported; concealed, transient, "
             "password-marked, file and oversized values are ignored. The history is erased when you turn it off or "
             "quit Nimbrel."),
        this));
    renders_.push_back([this, clipboardRow, sources, safeMode] {
        const auto [hubEnabled, count] = services_.clipboard();
        const bool on = sources().clipboardHistoryEnabled;
        // Green needs all three: the switch on, no safe mode and the hub running. A switch that is
        // on while the hub has not started stays in the neutral tone.
        const SettingsStatusTone tone = on && !safeMode() && hubEnabled ? SettingsStatusTone::green
                                                                        : SettingsStatusTone::secondary;
        showStatus(*clipboardRow.caption,
                   SourceActivityStatusPresentation::clipboardCaption(on, safeMode(), hubEnabled, count), tone);
    });

    // Makes a refresh of the bound controls redraw the captions and visibility as well.
    refresh_.add([this] { render(); });
    // Fills the controls and texts for the first time. The page is not visible during
    // construction, so render() stops before it reaches the model and no task starts yet.
    refresh_.refreshAll();
    const auto rerender = [this] { render(); };
    // The observations are kept in a member, next to the closures they serve. Safe mode and the
    // model's two values each lead to a full render, not to an update of single rows.
    observations_.push_back(services_.safeMode.addObserver([this](bool) { render(); }));
    observations_.push_back(model_->capabilities().addObserver([this](const auto&) { render(); }));
    observations_.push_back(model_->bluetoothAuthorization().addObserver([this](auto) { render(); }));
    for (const auto& observe : services_.redrawWhen)
        observations_.push_back(observe(rerender));
    // These signals do not redraw by themselves. They ask the model for a new snapshot, and the
    // observer on its capabilities redraws when that is stored.
    for (const auto& observe : services_.renewWhen)
        observations_.push_back(observe([this] { model_->refreshCapabilities(); }));
}

void SourcesSettingsView::render() {
    // Runs in the order of registration, which the calendar closures rely on. It also runs for a
    // hidden page, so the texts are current when the page appears.
    for (const auto& show : renders_)
        show();
    // Keeps a change that arrives while the page is hidden from starting the model's task and its
    // polling.
    if (!isVisible()) return;
    const SourcesRevisions revisions = services_.revisions();
    // Can be called on each render, because the model returns at once when the identity equals the
    // one shown. That also ends the circle in which a stored snapshot renders the page and the
    // render calls show() again.
    model_->show(SourcesReadinessRefreshIdentity{.settings = environment_.settings.document().sources,
                                                 .safeMode = services_.safeMode.value(),
                                                 .mediaRevision = revisions.media,
                                                 .bluetoothRevision = revisions.bluetooth,
                                                 .coordinatorRevision = revisions.coordinator});
}

void SourcesSettingsView::showEvent(QShowEvent* event) {
    SettingsForm::showEvent(event);
    // Qt marks the widget visible before it delivers this event, so render() passes its visibility
    // test here and starts the model's task.
    render();
}

void SourcesSettingsView::hideEvent(QHideEvent* event) {
    SettingsForm::hideEvent(event);
    // Also clears the identity the model remembers, so the next show event starts a new task and
    // fetches again even if no setting changed.
    model_->hide();
}

}  // namespace nimbrel
