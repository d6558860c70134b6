/*
 * Builds the whole Lock Screen settings pane in its constructor, section by section, and wires
 * each control to a stored setting. Controls write through bindings, and each one's refresher is
 * registered with refresh_, which brings the control back in line with the store. Two things are
 * not settings and are observed directly: the controller's lock state and Reduce Transparency. The
 * style tiles and the frost slider work on one stored number, so neither can hold a choice the
 * other does not know of.
 */
#include "app/lock/LockScreenSettingsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/NimbrelLocalization.h"
#include "app/lock/LockScreenMaterialPreview.h"
#include "app/lock/LockScreenMaterialSettingsPolicy.h"
#include "app/lock/LockScreenWidgetController.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsStylePicker.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/settings/SettingsValueSlider.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

// The style as the frost shows it; choosing one writes its preset frost, and the store keeps the
// style in step with the frost.
SettingsBinding<LockScreenGlassStyle> presetBinding(SettingsBinding<double> frost) {
    // No style is written here: the getter derives it from the current frost, so dragging the
    // slider can move the selection to another tile. Both lambdas hold their own copy of the frost
    // binding and stay usable after this function returns.
    return {[frost] { return nearestGlassStyle(frost.get()); },
            [frost](const LockScreenGlassStyle& style) { frost.set(presetFrost(style)); }};
}

}  // namespace

LockScreenSettingsView::LockScreenSettingsView(const SettingsPaneEnvironment& environment,
                                               std::shared_ptr<const LockScreenWidgetController> controller,
                                               const LockMaterialPreviewServices& preview, QWidget* parent)
    : SettingsForm(parent), refresh_(environment.settings.schema()) {
    // Both references name objects owned by the environment, not locals, so lambdas that capture
    // them stay valid after the constructor as long as those objects live.
    SettingsStore& settings = environment.settings;
    const AppearanceModel& appearance = environment.appearance;

    QVBoxLayout& card = addSection();
    // Made without a parent, like the other controls here; adding it to the section's layout gives
    // it its parent and so its owner.
    auto* enabled = new QCheckBox(text("Lock Screen"));
    card.addWidget(enabled);
    refresh_.add(SettingsControlBinding::toggle(
        *enabled, settings.binding(&SettingsSchema::general, &GeneralSettings::lockScreenWidgetEnabled)));
    card.addWidget(SettingsTextStyle::makeCaption(
        text("Shows Now Playing with mouse-only playback controls, or a read-only timer or event. The window "
             "never takes keyboard focus. A screen locker that covers every window covers the card too."),
        this));
    // The status texts share one container so that a single setVisible call, registered at the end
    // of the constructor, can hide them together when the card is switched off.
    placement_ = new QWidget(this);
    auto* placement = new QVBoxLayout(placement_);
    placement->setContentsMargins(0, 0, 0, 0);
    placement->addWidget(SettingsTextStyle::makeCaption(text("Standard panel mode"), placement_));
    placement->addWidget(SettingsTextStyle::makeCaption(
        text("Nimbrel shows the card in a panel of its own above other windows while the screen is locked; "
             "whether it can be seen depends on the screen locker."),
        placement_));
    auto* latch = SettingsTextStyle::makeCaption(QString(), placement_);
    placement->addWidget(latch);
    card.addWidget(placement_);
    // Captures the label itself. The subscription that calls this is a member, so it is destroyed
    // before the QWidget base deletes the label.
    const auto showLatch = [latch](bool locked) {
        latch->setText(locked ? text("The session is locked now.")
                              : text("Test the card by locking and unlocking "
                                     "your session."));
    };
    // The current state is written before observing, so the line is right even if the lock state
    // never changes while the pane is open. Without a controller the line stays on the invitation
    // to test the card.
    if (controller) {
        showLatch(controller->isScreenLocked().value());
        observations_.push_back(controller->isScreenLocked().addObserver(showLatch));
    } else {
        showLatch(false);
    }

    QVBoxLayout& size = addSection(text("Size"));
    auto* sizes = new QComboBox;
    size.addWidget(sizes);
    refresh_.add(SettingsControlBinding::choice(
        *sizes, settings.binding(&SettingsSchema::appearance, &AppearanceSettings::lockScreenWidgetSize),
        {{LockScreenWidgetSize::compact, text("Compact")}, {LockScreenWidgetSize::comfortable, text("Comfortable")}}));
    size.addWidget(SettingsTextStyle::makeCaption(
        text("The compact player keeps every playback control. This size is independent of the island scale."), this));

    QVBoxLayout& material = addSection(text("Material"));
    // The same binding goes to the style picker, wrapped by presetBinding, and to the slider.
    // Giving either its own setting would let the two drift apart.
    const SettingsBinding<double> frost =
        settings.binding(&SettingsSchema::appearance, &AppearanceSettings::lockScreenGlassFrost);
    // The local pointer lets the refresher capture the picker instead of the whole view.
    auto* styles = glassStyles_ = new SettingsStylePicker(
        presetBinding(frost), std::function<QString(LockScreenGlassStyle)>(LockScreenMaterialSettingsPolicy::title),
        Qt::transparent,
        std::function<QWidget*(LockScreenGlassStyle)>([&appearance](LockScreenGlassStyle style) -> QWidget* {
            // Each swatch takes its style from the picker and watches the appearance model itself,
            // so the tiles need no entry in showDetail below.
            return new LockGlassStyleSwatch(style, appearance);
        }));
    material.addWidget(styles);
    refresh_.add([styles] { styles->refresh(); });
    auto* frostSlider = frost_ =
        new SettingsValueSlider(text("Frost"), frost, {0, 1, 0.01}, LockScreenMaterialSettingsPolicy::percent);
    material.addWidget(frostSlider);
    refresh_.add([frostSlider] { frostSlider->refresh(); });
    auto* detail = SettingsTextStyle::makeCaption(QString(), this);
    material.addWidget(detail);
    // Reduce Transparency makes the card opaque, so frost would have no visible effect and the
    // slider is disabled. The stored frost is not touched, and the slider is usable again with its
    // old value once the option is off.
    const auto showDetail = [detail, frostSlider](bool reduceTransparency) {
        frostSlider->setEnabled(!reduceTransparency);
        detail->setText(LockScreenMaterialSettingsPolicy::effectiveDetail(reduceTransparency));
    };
    // Sets the first state by hand; the observer then handles later changes.
    showDetail(appearance.reduceTransparency().value());
    observations_.push_back(appearance.reduceTransparency().addObserver(showDetail));
    material.addWidget(preview_ = new LockScreenMaterialPreview(appearance, preview));
    material.addWidget(SettingsTextStyle::makeCaption(
        text("This preview shows the card over a sample picture. On the lock screen it stands over your "
             "wallpaper, where the screen locker leaves the desktop in view."),
        this));

    QVBoxLayout& sound = addSection(text("Sound"));
    auto* sounds = new QCheckBox(text("Lock and unlock sounds"));
    sound.addWidget(sounds);
    refresh_.add(SettingsControlBinding::toggle(
        *sounds, settings.binding(&SettingsSchema::general, &GeneralSettings::lockScreenSoundsEnabled)));
    sound.addWidget(SettingsTextStyle::makeCaption(
        text("Uses quiet lock and unlock cues included with Nimbrel. Buttons and island expansion stay silent."),
        this));

    addSection(text("What it shows"))
        .addWidget(SettingsTextStyle::makeCaption(
            text("Priority: what's playing → a running or paused timer → the next event. In the media card only "
                 "shuffle, previous track, play/pause and next track accept clicks. The window never becomes "
                 "key or opens another app. Timer and calendar cards stay read-only."),
            this));

    // The switch's stored value decides the visibility, not the checkbox, so a change made
    // elsewhere also shows or hides the status after a refresh.
    refresh_.add(
        [this, schema = settings.schema()] { placement_->setVisible(schema.value().general.lockScreenWidgetEnabled); });
    // Must stay last: it gives the controls and the placement status their first state, so a
    // refresher added after it would miss this first pass.
    refresh_.refreshAll();
}

}  // namespace nimbrel
