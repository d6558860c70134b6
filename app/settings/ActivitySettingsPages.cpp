/*
 * Builds three feature pages that share one pattern. A constructor lays out sections, binds
 * controls to settings, and registers functions with onRefresh() that read the current state and
 * show, hide or enable what depends on it. The Calendar page also observes its services and the
 * Shelf page the clipboard history, so that changes outside the settings reach the widgets too.
 * The closures hold plain pointers to widgets of their own page and copies of the callbacks, not
 * references to constructor arguments.
 */
#include "app/settings/ActivitySettingsPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/CalendarAlertOverrideSettingsRow.h"
#include "app/settings/CalendarPermissionRecoveryControls.h"
#include "app/settings/FeaturePagePresentation.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/shell/SettingsStore.h"
#include "core/events/MediaTitlePolicy.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;
namespace Presentation = FeaturePagePresentation;

// Plain text shows a label that contains markup characters as it is written.
QLabel* plainLabel(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The sample title and, under it, what the island's trimming leaves of it.
QWidget* titlePreview(QWidget* parent) {
    auto* preview = new QWidget(parent);
    auto* row = new QFormLayout(preview);
    row->setContentsMargins(0, 0, 0, 0);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    // The sample goes through the translation first, so the trimming below works on the text the
    // user really sees.
    const QString sample = text("Midnight Sun (feat. Aria) - Remastered 2019");
    auto* original = SettingsTextStyle::makeCaption(sample, preview);
    lines->addWidget(original);
    auto* cleanedRow = new QHBoxLayout;
    cleanedRow->setSpacing(5);
    cleanedRow->addWidget(new SettingsSymbol(QStringLiteral("arrow.turn.down.right"), 11,
                                             preview->palette().color(QPalette::PlaceholderText), preview));
    // Runs the sample through the title policy itself instead of showing a second fixed string, so
    // the preview follows any change to the policy. The policy works on std::string, hence the
    // conversion there and back.
    cleanedRow->addWidget(SettingsTextStyle::makeCaption(
                              QString::fromStdString(MediaTitlePolicy::cleanedTitle(sample.toStdString())), preview),
                          1);
    lines->addLayout(cleanedRow);
    row->addRow(text("Preview"), lines);
    return preview;
}

// A labelled row of a preview button and a switch whose own label is hidden.
QCheckBox* addPreviewedToggle(QVBoxLayout& section, const QString& label, const QString& previewName,
                              std::function<void()> preview) {
    // The section must already belong to a widget, which becomes the parent of the label, the
    // button and the switch.
    QWidget* parent = section.parentWidget();
    auto* row = new QHBoxLayout;
    row->addWidget(plainLabel(label, parent), 1);
    auto* play = makeSymbolButton(QStringLiteral("play.fill"), previewName, parent);
    // The button is also the context of the connection, so the connection ends with it. The
    // function is called without a test and must not be empty.
    QObject::connect(play, &QToolButton::clicked, play, [preview = std::move(preview)] { preview(); });
    row->addWidget(play);
    auto* box = new QCheckBox(parent);
    // The box has no text of its own, so assistive technology gets the row's label as its name.
    box->setAccessibleName(label);
    row->addWidget(box);
    section.addLayout(row);
    return box;
}

}  // namespace

NowPlayingSettingsView::NowPlayingSettingsView(const SettingsPaneEnvironment& environment,
                                               std::function<void()> openSources, QWidget* parent)
    : FeaturePageForm(environment.settings, parent) {
    // Builds a binding through three levels: activities, then media, then the given member. The
    // parameter is `auto` so that the one helper takes members of different types.
    const auto media = [this](auto member) {
        return settings_.binding(&SettingsSchema::activities, &ActivitySettings::media, member);
    };
    QVBoxLayout& off = addSection();
    off.addWidget(new SourceOffRow(text("Off — no player is connected, so nothing plays on the island yet."),
                                   text("Open Sources"), openSources));

    QVBoxLayout& behaviour = addSection();
    addToggle(behaviour, "Hide while source app is active", media(&MediaActivitySettings::hideWhileSourceAppIsActive));
    addCaption(behaviour,
               "Keeps the compact player quiet while the player that plays is the frontmost app — you already see "
               "it there.");
    // Kept in a variable because two places need it: the switch writes through it and the refresh
    // below reads it to show or hide the preview.
    const auto extras = media(&MediaActivitySettings::hideTitleExtras);
    addToggle(behaviour, "Hide media title extras", extras);
    addCaption(behaviour, "Trims “(feat. …)”, “- Remastered” and similar suffixes from track titles.");
    QWidget* preview = titlePreview(this);
    behaviour.addWidget(preview);

    QVBoxLayout& players = addSection(text("Players"));
    addCaption(players,
               "Spotify and the desktop's other players are connected in Sources; each is switched on "
               "separately.");
    auto* open = new QPushButton(text("Open Sources"));
    connect(open, &QPushButton::clicked, this, [openSources] { openSources(); });
    players.addWidget(open, 0, Qt::AlignLeft);

    // Registered last, when the off section and the preview exist. The frame pointer is taken now,
    // since `off` is a local name for the section's layout while the frame is what gets hidden.
    onRefresh([this, offFrame = &sectionFrame(off), preview, extras] {
        // The off row shows just while the sources count as off, read from the document as it
        // stands at that refresh.
        offFrame->setVisible(Presentation::nowPlayingSourceOff(settings_.document().sources));
        preview->setVisible(extras.get());
    });
}

CalendarSettingsView::CalendarSettingsView(const SettingsPaneEnvironment& environment, CalendarPageServices services,
                                           QWidget* parent)
    : FeaturePageForm(environment.settings, parent) {
    const auto calendar = [this](auto member) {
        return settings_.binding(&SettingsSchema::activities, &ActivitySettings::calendar, member);
    };
    // Switches the source on first and then asks for access, but only if the current permission
    // status calls for it. The status is read at the click, not when the page is built, so a
    // permission changed in the meantime counts.
    const auto turnOn = [this, services] {
        settings_.update([](SettingsSchema& document) { document.sources.calendarEnabled = true; });
        if (Presentation::calendarTurnOnRequestsAccess(services.calendars.value())) services.requestCalendars();
    };

    QVBoxLayout& off = addSection();
    off.addWidget(new SourceOffRow(text("Off — calendar events are not read."), text("Turn On"), turnOn));

    QVBoxLayout& permission = addSection();
    // Starts empty; the refresh below sets its text from the permission and the source state.
    auto* permissionCaption = SettingsTextStyle::makeCaption({}, this);
    permission.addWidget(permissionCaption);
    auto* recovery = new CalendarPermissionRecoveryControls(services.requestCalendars);
    permission.addWidget(recovery);

    // A legal variable name: `override` has its special meaning only in a member function's
    // declaration.
    QVBoxLayout& override = addSection();
    // Copies the one function out of the environment, which is only a reference here and need not
    // outlive the constructor.
    auto* overrideRow =
        new CalendarAlertOverrideSettingsRow([show = environment.showSettings] { show(SettingsTab::general); });
    override.addWidget(overrideRow);

    QVBoxLayout& appearance = addSection();
    addToggle(appearance, "Use calendar color", calendar(&CalendarActivitySettings::useCalendarColor));
    addCaption(appearance,
               "Tints the date block, the event chip and the indicators with each event's own calendar color. Off "
               "keeps one neutral accent.");
    addToggle(appearance, "Use event indicators", calendar(&CalendarActivitySettings::showEventIndicators));
    addCaption(appearance, "Small dots under the day number, one per event still ahead today.");

    QVBoxLayout& sound = addSection(text("Sound"));
    auto* eventSound = addPreviewedToggle(sound, text("Play sound on calendar event"), text("Preview sound"),
                                          services.previewEventCue);
    // addPreviewedToggle() builds the row but binds nothing, so the returned box is connected to
    // its setting here.
    onRefresh(SettingsControlBinding::toggle(*eventSound, calendar(&CalendarActivitySettings::playSoundOnEvent)));
    auto* chime =
        addPreviewedToggle(sound, text("Play hourly chime"), text("Preview chime"), services.previewHourlyChime);
    onRefresh(SettingsControlBinding::toggle(*chime, calendar(&CalendarActivitySettings::playHourlyChime)));
    addCaption(sound,
               "The event sound plays once when the island announces an upcoming event. The chime strikes on the "
               "hour and keeps working even when the calendar source is off.");

    QVBoxLayout& timing = addSection(text("Timing"));
    auto* lead = new QComboBox;
    auto* leadRow = new QFormLayout;
    leadRow->addRow(text("Lead time"), lead);
    timing.addLayout(leadRow);
    std::vector<std::pair<std::int64_t, QString>> leadChoices;
    // Each choice pairs the stored number with its label: 5 is stored as 5 and shown as "5 min" in
    // English. A translation must keep exactly one %d. The cast is needed because %d reads an int,
    // and passing a 64-bit value there would be undefined behaviour.
    for (const std::int64_t minutes : {1, 3, 5, 10, 15})
        leadChoices.emplace_back(minutes,
                                 QString::asprintf(text("%d min").toUtf8().constData(), static_cast<int>(minutes)));
    onRefresh(SettingsControlBinding::choice(
        *lead, settings_.binding(&SettingsSchema::sources, &SourceSettings::calendarLeadMinutes), leadChoices));
    addCaption(timing, "How long before an event starts the island announces it.");

    QVBoxLayout& access = addSection(text("Access"));
    addCaption(access,
               "Turning the calendar on and choosing which calendars to read live in Sources, together with the "
               "desktop's permission prompt.");
    auto* openSources = new QPushButton(text("Open Sources"));
    connect(openSources, &QPushButton::clicked, this, [services] { services.openSources(); });
    access.addWidget(openSources, 0, Qt::AlignLeft);

    // The closure outlives the constructor, so `=` copies the services and the widget pointers,
    // and the three frames are looked up now. Everything that can change is read inside, at each
    // run.
    onRefresh([=, this, offFrame = &sectionFrame(off), permissionFrame = &sectionFrame(permission),
               overrideFrame = &sectionFrame(override)] {
        // Read once, so the choice of sections and the note in the override row agree on the same
        // answer.
        const bool safeMode = services.safeMode.value();
        const PermissionStatus calendars = services.calendars.value();
        const auto sections = Presentation::calendarPageSections(settings_.document(), safeMode, calendars);
        offFrame->setVisible(sections.offRow);
        permissionFrame->setVisible(sections.permission);
        permissionCaption->setText(
            text(Presentation::calendarSourceCaption(true, false, calendars, services.sourceState.value())));
        recovery->setState(calendars, services.isRequestingCalendars.value());
        overrideFrame->setVisible(sections.alertOverride);
        overrideRow->setSafeMode(safeMode);
        // Event alerts govern the event sound and the lead time. The chime's switch is left alone
        // on purpose, because the chime works without the calendar source.
        eventSound->setEnabled(sections.eventAlertsLive);
        lead->setEnabled(sections.eventAlertsLive);
    });
    // The observed values have different types, so the parameter is generic. It is ignored,
    // because a refresh reads all the services again anyway.
    const auto refreshPage = [this](const auto&) { refreshAll(); };
    // The observers capture this view, so their subscriptions are kept in it. As members they are
    // destroyed before the base class deletes the child widgets that a refresh touches.
    observations_.push_back(services.safeMode.addObserver(refreshPage));
    observations_.push_back(services.calendars.addObserver(refreshPage));
    observations_.push_back(services.isRequestingCalendars.addObserver(refreshPage));
    observations_.push_back(services.sourceState.addObserver(refreshPage));
}

ShelfSettingsView::ShelfSettingsView(const SettingsPaneEnvironment& environment,
                                     std::optional<ClipboardHistoryAccess> history, QWidget* parent)
    : FeaturePageForm(environment.settings, parent) {
    QVBoxLayout& shelf = addSection();
    addToggle(shelf, "Clear items after dragging them out",
              settings_.binding(&SettingsSchema::general, &GeneralSettings::shelfRemovesItemsAfterDragOut));
    addCaption(shelf,
               "Files you drag from the Shelf into another app leave the Shelf, like a hand-off tray. Moving a file "
               "always removes it.");

    QVBoxLayout& clipboard = addSection(text("Clipboard History"));
    addToggle(clipboard, "Remember new text copies",
              settings_.binding(&SettingsSchema::sources, &SourceSettings::clipboardHistoryEnabled));
    addCaption(clipboard,
               "Strictly opt-in and memory-only. Existing clipboard contents are not imported; concealed, transient, "
               "password-marked, file and oversized values are ignored. The history is erased when you turn it off "
               "or quit Nimbrel.");
    // Without a history the switch and its caption stay, but there is no button to clear anything
    // and nothing to observe.
    if (!history) return;
    auto* clear = new QPushButton(text("Clear Clipboard History"));
    clear->setObjectName(QStringLiteral("destructive"));
    // Copies the function, since `history` is a constructor parameter and is gone by the time of a
    // click.
    connect(clear, &QPushButton::clicked, this, [clearHistory = history->clear] { clearHistory(); });
    clipboard.addWidget(clear, 0, Qt::AlignLeft);
    // One closure serves both the page's refresh and the history's observer. Clearing the history
    // therefore also hides the button: the change calls the observer, hasItems() answers false,
    // and the button goes.
    const auto showClear = [clear, hasItems = history->hasItems] { clear->setVisible(hasItems()); };
    onRefresh(showClear);
    // The handle has to be kept, as dropping it would end the observation at once. It goes before
    // the button does, so the closure never meets a deleted widget.
    historyObservation_ = history->observeItems(showClear);
}

}  // namespace nimbrel
