/*
 * Builds the battery, Bluetooth, sound, network and Focus pages out of sections and controls that
 * FeaturePageForm provides. Each constructor makes bindings to single settings fields and passes
 * them to the controls, so a control reads and writes the stored value itself. What cannot follow
 * a binding alone is registered with onRefresh(). The battery, sound and Focus pages work out
 * once, while being built, whether the desktop handles their alerts, and disable the matching
 * controls then. The sound and Focus pages also observe a value outside the settings, and keep
 * that observation in a member.
 */
#include "app/settings/NotificationSettingsPages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/bluetooth/HeadphoneArtworkView.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/settings/FeaturePagePresentation.h"
#include "app/settings/SettingsBarPreview.h"
#include "app/settings/SettingsStylePicker.h"
#include "app/settings/SettingsStyleTile.h"
#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;
namespace Presentation = FeaturePagePresentation;

// The note of a page whose alerts the system keeps, with its way to the integration settings.
void addIntegrationNote(QVBoxLayout& section, std::string_view note, const SettingsPaneEnvironment& environment) {
    // The layout must already be installed on a widget, since the note and the button take that
    // widget as their parent.
    QWidget* parent = section.parentWidget();
    section.addWidget(makeSymbolNote(QStringLiteral("macwindow"), text(note), parent));
    auto* open = new QPushButton(text("Desktop integration"), parent);
    // The function is copied into the handler, so a click does not depend on the environment
    // object that was passed in. The button is also the context object, which ends the connection
    // with it.
    QObject::connect(open, &QPushButton::clicked, open,
                     [show = environment.showSettings] { show(SettingsTab::general); });
    // Left alignment keeps the button at its natural width; without it the column would stretch it
    // across the section.
    section.addWidget(open, 0, Qt::AlignLeft);
}

// Side of the square Bluetooth artwork preview, in pixels.
constexpr int artworkPreviewSide = 38;

// White, because the tiles that use these previews have a black background. The widget has no
// parent until the receiver takes it.
QWidget* symbolPreview(const QString& symbol, double size) {
    return new SettingsSymbol(symbol, size, Qt::white);
}

}  // namespace

// Keeps every control on the page when the desktop manages the alerts, but greyed out, so the
// stored choices can still be read.
BatterySettingsView::BatterySettingsView(const SettingsPaneEnvironment& environment,
                                         const NotificationPageServices& services, QWidget* parent)
    : FeaturePageForm(environment.settings, parent) {
    // Completes the path from the settings through notifications and battery to the member given,
    // so each control below names only its own field. The lambda is used only inside the
    // constructor; what the controls keep is the binding it returns.
    const auto battery = [this](auto member) {
        return settings_.binding(&SettingsSchema::notifications, &NotificationSettings::battery, member);
    };
    // Depends on the desktop's volume popup and on the stored integration profile. It is read
    // once, so the notes and disabled sections stay as they are for the life of this page object.
    const bool managed = Presentation::batteryManaged(services.desktopShowsVolumePopup,
                                                      settings_.document().notifications.systemIntegration);

    QVBoxLayout& source = addSection();
    if (managed) {
        addIntegrationNote(source, "Battery alerts are managed by the Desktop integration profile.", environment);
        addCaption(source, "Your saved alert choices stay intact. Live battery status remains on the System page.");
    }
    const auto power = settings_.binding(&SettingsSchema::sources, &SourceSettings::powerEnabled);
    // The header gets a binding made by hand: reading passes the stored switch through
    // batteryHeaderShowsOn(), while writing goes straight to the setting. The shown position can
    // therefore differ from the stored one while the alerts are managed.
    auto* header = addHeaderRow(
        source, "Battery notifications", QStringLiteral("bolt.fill"), QColor(255, 149, 0),
        {[power, managed] { return Presentation::batteryHeaderShowsOn(managed, power.get()); }, power.set});
    // With the header disabled, a click cannot write over the stored switch while the position
    // shown may not be the stored one.
    header->setEnabled(!managed);
    addDurationSlider(source, battery(&BatteryNotificationSettings::durationSeconds), 1)->setEnabled(!managed);
    addCaption(source, "Charging changes stay on the System page without interrupting you.");

    QVBoxLayout& alert = addSection();
    // Qt disables a widget's children with it, so one call on the frame covers every control in
    // the section, including those added below.
    sectionFrame(alert).setEnabled(!managed);
    addToggle(alert, "Notify on power saver", battery(&BatteryNotificationSettings::notifyOnLowPowerMode));
    addCaption(alert, "A glance whenever the desktop's power profile switches power saver on or off.");
    // Warning switch, threshold and sound switch are three separate fields shown as one group. The
    // preview handler holds its own copy of the function, as it runs long after the constructor
    // has returned.
    addLowBatteryWarning(alert, battery(&BatteryNotificationSettings::warnOnLowBattery),
                         battery(&BatteryNotificationSettings::lowBatteryThresholdPercent),
                         battery(&BatteryNotificationSettings::playSoundOnLowBattery),
                         [preview = services.previewSound] { preview(SystemSoundIntent::lowBattery); });
    addCaption(alert,
               "Warns once each time the level crosses the threshold on battery power. A computer on the power adapter "
               "is never warned.");

    QVBoxLayout& glance = addSection();
    // The glance section is switched off separately, because each section has its own frame.
    sectionFrame(glance).setEnabled(!managed);
    addToggle(glance, "Hide label", battery(&BatteryNotificationSettings::hideLabel));
    addToggle(glance, "Hide percentage", battery(&BatteryNotificationSettings::hidePercentage));
    addCaption(glance, "The glance keeps the battery glyph and its level bar even when both texts are hidden.");
}

// Has no managed form: unlike the battery and sound pages, it does not ask what the desktop shows,
// and its controls stay enabled.
BluetoothSettingsView::BluetoothSettingsView(const SettingsPaneEnvironment& environment,
                                             const NotificationPageServices& services, QWidget* parent)
    : FeaturePageForm(environment.settings, parent) {
    const auto bluetooth = [this](auto member) {
        return settings_.binding(&SettingsSchema::notifications, &NotificationSettings::bluetooth, member);
    };
    QVBoxLayout& source = addSection();
    // The header is tied directly to the source switch, with no translation between the stored and
    // the shown value.
    addHeaderRow(source, "Bluetooth", QStringLiteral("headphones"), QColor(52, 199, 89),
                 settings_.binding(&SettingsSchema::sources, &SourceSettings::bluetoothAudioEnabled));
    addDurationSlider(source, bluetooth(&BluetoothNotificationSettings::durationSeconds), 1);

    QVBoxLayout& alert = addSection();
    // Same group as on the battery page but over the Bluetooth fields, so the two warnings have
    // separate switches and thresholds. The preview uses the same low battery sound for both.
    addLowBatteryWarning(alert, bluetooth(&BluetoothNotificationSettings::warnOnLowBattery),
                         bluetooth(&BluetoothNotificationSettings::lowBatteryThresholdPercent),
                         bluetooth(&BluetoothNotificationSettings::playSoundOnLowBattery),
                         [preview = services.previewSound] { preview(SystemSoundIntent::lowBattery); });
    addCaption(alert,
               "Warns once per connection, and marks the device low on the System page. Accessories that report no "
               "level are never guessed at.");

    QVBoxLayout& artwork = addSection(text("Artwork"));
    auto* picker = new SettingsStylePicker(
        bluetooth(&BluetoothNotificationSettings::artworkStyle),
        std::function<QString(HeadphoneArtworkStyle)>([](HeadphoneArtworkStyle style) {
            // Only the models style is tested; another value would be titled as symbols.
            return text(style == HeadphoneArtworkStyle::models ? "3D models" : "Symbols");
        }),
        Qt::black, std::function<QWidget*(HeadphoneArtworkStyle)>([](HeadphoneArtworkStyle style) -> QWidget* {
            // Returns before the artwork view is created, so the symbols tile holds just a plain
            // symbol.
            if (style == HeadphoneArtworkStyle::symbols) return symbolPreview(QStringLiteral("airpodspro"), 20);
            // The sample headset as a glance draws it, still: the window never lets its video play.
            auto* model = new HeadphoneArtworkView({}, QStringLiteral("AirPods Pro"), QStringLiteral("airpodspro"),
                                                   DesignTokens::textPrimary, HeadphoneArtworkStyle::models);
            // The view is pinned to 38 by 38, so the tile's layout can neither stretch nor squeeze
            // the picture.
            model->setFixedSize(artworkPreviewSide, artworkPreviewSide);
            return model;
        }));
    artwork.addWidget(picker);
    // The section's widget owns the picker once it is in the layout, so the callback can hold a
    // plain pointer. The tiles then follow the stored style when the page refreshes.
    onRefresh([picker] { picker->refresh(); });
    addCaption(artwork,
               "Original 3D videos play silently for recognized AirPods. Reduce Motion uses a still frame. Symbols "
               "never load video.");
    addCaption(
        artwork,
        "The desktop does not always report a headphone’s model or color. Unidentified AirPods Max use a neutral "
        "silver rendition; battery levels are never guessed.");
}

SoundSettingsView::SoundSettingsView(const SettingsPaneEnvironment& environment,
                                     const NotificationPageServices& services, QWidget* parent)
    : FeaturePageForm(environment.settings, parent) {
    const auto sound = [this](auto member) {
        return settings_.binding(&SettingsSchema::notifications, &NotificationSettings::sound, member);
    };
    // Only the desktop's volume popup matters here; the stored integration profile, which the
    // battery and Focus pages also consult, plays no part.
    const bool managed = Presentation::soundManaged(services.desktopShowsVolumePopup);

    QVBoxLayout& source = addSection();
    // A managed page has no header switch at all: the note and a button to the sources take its
    // place, and the stored volume switch is left as it was.
    if (managed) {
        auto* row = new QHBoxLayout;
        // The stretch factor of 1 gives the note the spare width, so the button keeps its natural
        // size at the right.
        row->addWidget(makeSymbolNote(QStringLiteral("speaker.wave.2"),
                                      text("Volume feedback is provided by the desktop."), &sectionFrame(source)),
                       1);
        auto* open = new QPushButton(text("Sources"));
        connect(open, &QPushButton::clicked, this, [show = environment.showSettings] { show(SettingsTab::sources); });
        row->addWidget(open);
        source.addLayout(row);
    } else {
        addHeaderRow(source, "Sound notifications", QStringLiteral("speaker.wave.2.fill"), QColor(255, 45, 85),
                     settings_.binding(&SettingsSchema::sources, &SourceSettings::volumeEnabled));
    }
    // Stays on the page in both forms and is only disabled when managed, so the stored length
    // remains readable.
    addDurationSlider(source, sound(&SoundNotificationSettings::durationSeconds), 0.5)->setEnabled(!managed);
    addCaption(source, managed
                           ? "The desktop already shows the system volume HUD. Nimbrel keeps volume controls on the "
                             "System page without a duplicate banner."
                           : "Turning notifications off keeps the volume control available on the System page.");

    QVBoxLayout& level = addSection(text("Level bar"));
    sectionFrame(level).setEnabled(!managed);
    const AppearanceModel& appearance = environment.appearance;
    SettingsBarPreview* accentBar = nullptr;
    auto* picker = new SettingsStylePicker(
        sound(&SoundNotificationSettings::barStyle), std::function<QString(HUDBarStyle)>([](HUDBarStyle style) {
            return text(style == HUDBarStyle::white ? "White" : "Accent");
        }),
        Qt::black, std::function<QWidget*(HUDBarStyle)>([&](HUDBarStyle style) -> QWidget* {
            // Both bars get the same 0.62, so the two tiles differ in colour alone.
            if (style == HUDBarStyle::white) return new SettingsBarPreview(Qt::white, 0.62);
            accentBar = new SettingsBarPreview(toQColor(appearance.accentColor().value()), 0.62);
            return accentBar;
        }));
    level.addWidget(picker);
    onRefresh([picker] { picker->refresh(); });
    // The accent tile follows the accent while the page is open.
    accentObservation_ = appearance.accentColor().addObserver([picker](const RGBAColor& accent) {
        // The accent choice has to be the second tile. If the order of the tiles changes, this
        // index has to change with it.
        const int accentIndex = 1;
        auto* tile = picker->tiles().at(accentIndex);
        // The search starts at the accent tile, because the white tile holds a bar of the same
        // type and a search from the picker could find that one. A tile without a bar is left
        // alone.
        if (auto* bar = tile->findChild<SettingsBarPreview*>()) {
            bar->setFill(toQColor(accent));
        }
    });
    addToggle(level, "Show percentage", sound(&SoundNotificationSettings::showPercentage));
    addCaption(level, "Adds the numeric level next to the bar in the glance. The expanded card always shows it.");

    QVBoxLayout& output = addSection(text("Output"));
    sectionFrame(output).setEnabled(!managed);
    // Both output tiles share this one yes-or-no setting, which makes them an either-or pair.
    const auto showDevice = sound(&SoundNotificationSettings::showDevice);
    auto* tiles = new QHBoxLayout;
    tiles->setContentsMargins(0, 4, 0, 4);
    tiles->setSpacing(10);
    // Each entry joins the value a tile stores with its title key and symbol name, so a tile
    // cannot show one choice and write the other.
    const std::pair<bool, std::pair<const char*, const char*>> outputs[] = {
        {false, {"Show symbol", "speaker.wave.2.fill"}},
        {true, {"Show device", "airpodspro"}}};
    for (const auto& [value, look] : outputs) {
        // A click only writes the setting; the highlight is set in the refresh callback below.
        auto* tile = new SettingsStyleTile(text(look.first), Qt::black,
                                           symbolPreview(QString::fromUtf8(look.second), 18),
                                           [showDevice, value] { showDevice.set(value); });
        tiles->addWidget(tile, 1);
        // Each tile compares the stored value with its own. With false stored, the first tile
        // matches and is selected while the second is not, so exactly one is highlighted after a
        // refresh.
        onRefresh([tile, showDevice, value] { tile->setSelected(showDevice.get() == value); });
    }
    output.addLayout(tiles);
    addToggle(output, "Hide label", sound(&SoundNotificationSettings::hideLabel));
    addCaption(output,
               "“Show device” names the current output; “Show symbol” keeps a plain speaker, so a personal device "
               "name never reaches the screen.");
}

// A single section without a managed form: both the switch and the length stay editable whatever
// the desktop shows.
NetworkSettingsView::NetworkSettingsView(const SettingsPaneEnvironment& environment, QWidget* parent)
    : FeaturePageForm(environment.settings, parent) {
    QVBoxLayout& section = addSection();
    addHeaderRow(section, "Network notifications", QStringLiteral("wifi"), QColor(0, 122, 255),
                 settings_.binding(&SettingsSchema::sources, &SourceSettings::connectivityEnabled));
    // The full path is written out because only one network field is bound, so a helper like those
    // of the other pages would save nothing.
    addDurationSlider(section,
                      settings_.binding(&SettingsSchema::notifications, &NotificationSettings::network,
                                        &NetworkNotificationSettings::durationSeconds),
                      1);
    addCaption(section,
               "A glance when the computer goes online or offline, when the active interface changes (Wi-Fi, Ethernet, "
               "cellular), or when the link becomes metered. Changes settle for two seconds first, so a flapping "
               "connection stays one glance.");
    addCaption(section, "Turning notifications off keeps connection status available on the System page.");
}

// Combines fixed controls with texts that depend on the Focus state. The labels whose wording can
// change are created empty and filled by the callback registered at the end.
FocusSettingsView::FocusSettingsView(const SettingsPaneEnvironment& environment, const FocusPageServices& services,
                                     QWidget* parent)
    : FeaturePageForm(environment.settings, parent) {
    const auto focus = [this](auto member) {
        return settings_.binding(&SettingsSchema::notifications, &NotificationSettings::focus, member);
    };
    const bool managed = Presentation::focusManaged(services.notification.desktopShowsVolumePopup,
                                                    settings_.document().notifications.systemIntegration);
    // Kept in a variable because the refresh callback needs it too: the guidance depends on
    // whether the source is switched on.
    const auto enabled = settings_.binding(&SettingsSchema::sources, &SourceSettings::focusEnabled);

    QVBoxLayout& source = addSection();
    // The header stays enabled when managed, unlike the length and the options, so Focus status
    // can still be switched on or off.
    addHeaderRow(source, "Focus", QStringLiteral("moon.fill"), QColor(88, 86, 214), enabled);
    addDurationSlider(source, focus(&FocusNotificationSettings::durationSeconds), 1)->setEnabled(!managed);
    if (managed) {
        addCaption(source,
                   "Focus is status-only in the Desktop integration profile. No Nimbrel banner or automatic cue "
                   "is played.");
        auto* open = new QPushButton(text("Desktop integration"));
        connect(open, &QPushButton::clicked, this, [show = environment.showSettings] { show(SettingsTab::general); });
        source.addWidget(open, 0, Qt::AlignLeft);
    }

    // This section is built in every case; the refresh callback fills it and hides its frame when
    // there is nothing to advise.
    QVBoxLayout& guidance = addSection();
    auto* guidanceRow = new QHBoxLayout;
    guidanceRow->setSpacing(10);
    guidanceRow->addWidget(new SettingsSymbol(QStringLiteral("lock.shield"), 15, QColor(88, 86, 214)), 0, Qt::AlignTop);
    auto* guidanceText = new QVBoxLayout;
    guidanceText->setSpacing(5);
    auto* title = new QLabel;
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* detail = SettingsTextStyle::makeCaption({}, this);
    auto* review = new QPushButton(text("Review permissions"));
    guidanceText->addWidget(title);
    guidanceText->addWidget(detail);
    guidanceText->addWidget(review, 0, Qt::AlignLeft);
    guidanceRow->addLayout(guidanceText, 1);
    // Attaching the nested layouts to the section also makes its widget the parent of everything
    // placed in them, including the labels created without one. Hiding the section's frame then
    // hides them all.
    guidance.addLayout(guidanceRow);
    // The click handler and the refresh callback both outlive this constructor and need the same
    // destination, so it lives in a shared object. It starts at the permissions tab and changes
    // when a refresh brings guidance that names another.
    auto reviewTab = std::make_shared<SettingsTab>(SettingsTab::permissions);
    connect(review, &QPushButton::clicked, this, [show = environment.showSettings, reviewTab] { show(*reviewTab); });

    QVBoxLayout& options = addSection();
    sectionFrame(options).setEnabled(!managed);
    // Title and caption are left empty because their wording depends on whether the profile can be
    // identified, which the refresh callback asks.
    auto* sound =
        addSoundRow(options, {}, focus(&FocusNotificationSettings::playSoundOnSleepFocus),
                    [preview = services.notification.previewSound] { preview(SystemSoundIntent::sleepFocus); });
    QLabel* soundCaption = addCaption(options, {});
    addToggle(options, "Hide label", focus(&FocusNotificationSettings::hideLabel));
    addCaption(options, "Hides the profile name and keeps the moon glyph with its on/off state.");

    QWidget* guidanceFrame = &sectionFrame(guidance);
    // Everything is captured by value, as the callback runs after the constructor's locals are
    // gone. The copied pointers refer to widgets that the page's sections hold, and the copied
    // shared pointer still leads to the one destination tab.
    onRefresh([=, phase = services.focus, identifiesProfile = services.identifiesProfile] {
        // Asked again on each refresh instead of being stored, so a changed answer shows up the
        // next time the page refreshes.
        const bool profile = identifiesProfile();
        const auto shown = Presentation::focusGuidance(enabled.get(), phase.value().phase, profile);
        guidanceFrame->setVisible(shown.has_value());
        // Without guidance the old texts and destination stay as they were; the frame is hidden,
        // so neither can be seen or clicked.
        if (shown) {
            title->setText(text(shown->title));
            detail->setText(text(shown->detail));
            *reviewTab = shown->reviewTab;
        }
        // Outside the test above, because the sound option has its wording whether or not there is
        // guidance.
        sound->toggle().setText(text(Presentation::focusSoundTitle(profile)));
        soundCaption->setText(text(Presentation::focusSoundCaption(profile)));
    });
    // A change of the Focus state runs all of the page's refresh callbacks, as the state is not a
    // setting and no binding would report it.
    focusObservation_ = services.focus.addObserver([this](const auto&) { refreshAll(); });
}

}  // namespace nimbrel
