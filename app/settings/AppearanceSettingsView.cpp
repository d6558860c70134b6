/*
 * Builds the pane from top to bottom: the pickers, the switches for the System page, then the
 * island section, which addSizeBlock() and addMaterialBlock() extend in the order they are called.
 * Controls are tied to the appearance settings through bindings given to refresh_, and captions
 * that show a value are refreshed by closures of their own. The last block takes one of two forms,
 * depending on whether the system draws the material, and that choice is fixed when the pane is
 * built.
 */
#include "app/settings/AppearanceSettingsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsPercentFormat.h"
#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

// A switch over one member of the System page's value: a flip writes the whole value back.
SettingsBinding<bool> systemPageMember(const SettingsBinding<SystemPageSettings>& page,
                                       bool SystemPageSettings::*member) {
    // The getter and setter share copies of the page binding and the member pointer, so they stay
    // valid after this function returns.
    return {[page, member] { return page.get().*member; },
            [page, member](const bool& value) {
                // Reads the whole value at the moment of the flip, not when the pane is built. If
                // headphones were switched off earlier and the presets are switched off now, the
                // copy already carries the first change and writes both back; a copy taken at the
                // start would undo it.
                SystemPageSettings next = page.get();
                next.*member = value;
                page.set(next);
            }};
}

// Returns the colour as it is at the call. The symbols receive it as a plain value, not as a
// palette role.
QColor secondaryColor(const QWidget& widget) {
    return widget.palette().color(QPalette::PlaceholderText);
}

}  // namespace

AppearanceSettingsView::AppearanceSettingsView(const SettingsPaneEnvironment& environment,
                                               bool systemDrawsNativeMaterial, QWidget* parent)
    : SettingsForm(parent), refresh_(environment.settings.schema()) {
    SettingsStore& settings = environment.settings;

    auto* pickers = new QFormLayout;
    auto* accent = new QComboBox;
    auto* animation = new QComboBox;
    pickers->addRow(text("Accent"), accent);
    pickers->addRow(text("Animation"), animation);
    // The form layout gets its parent only here, and the two combo boxes are then owned by that
    // widget. The pointers above stay usable for the bindings that follow.
    addSection().addLayout(pickers);
    // Pairs each stored value with its translated label, so the order of the rows can change
    // without touching what is saved.
    refresh_.add(SettingsControlBinding::choice(
        *accent, settings.binding(&SettingsSchema::appearance, &AppearanceSettings::accent),
        {{AccentChoice::system, text("System")},
         {AccentChoice::teal, text("Teal")},
         {AccentChoice::amber, text("Amber")},
         {AccentChoice::graphite, text("Graphite")}}));
    refresh_.add(SettingsControlBinding::choice(
        *animation, settings.binding(&SettingsSchema::appearance, &AppearanceSettings::animationIntensity),
        {{AnimationIntensity::standard, text("Standard")},
         {AnimationIntensity::reduced, text("Reduced")},
         {AnimationIntensity::off, text("Off")}}));

    QVBoxLayout& systemPage = addSection(text("System page"));
    const auto page = settings.binding(&SettingsSchema::appearance, &AppearanceSettings::systemPage);
    // The three switches differ only in title and member, so a table drives the loop. A further
    // switch needs one more line here and a bool member in SystemPageSettings.
    const std::pair<const char*, bool SystemPageSettings::*> pageSwitches[] = {
        {"Show headphones", &SystemPageSettings::showsHeadphones},
        {"Show computer status", &SystemPageSettings::showsStatus},
        {"Show timer presets", &SystemPageSettings::showsTimerPresets}};
    for (const auto& [title, member] : pageSwitches) {
        auto* box = new QCheckBox(text(title));
        systemPage.addWidget(box);
        // Each switch gets its own binding over the same page value, narrowed to one member; the
        // accent and animation pickers above are bound to their fields directly.
        refresh_.add(SettingsControlBinding::toggle(*box, systemPageMember(page, member)));
    }
    systemPage.addWidget(SettingsTextStyle::makeCaption(
        text("Only hides sections on the System page; sources and permissions stay unchanged. Audio and Wi-Fi "
             "controls remain available, and an active timer is always shown."),
        this));

    QVBoxLayout& island = addSection();
    auto* outline = new QCheckBox(text("Contrast outline"));
    island.addWidget(outline);
    refresh_.add(SettingsControlBinding::toggle(
        *outline, settings.binding(&SettingsSchema::appearance, &AppearanceSettings::contrastOutline)));
    island.addWidget(SettingsTextStyle::makeCaption(
        text("Draws a hairline ring around the island so it stays legible over light wallpapers."), this));
    // These calls append to the same section, so their order is the order on screen, with the
    // closing caption last.
    addSizeBlock(island, settings);
    addMaterialBlock(island, environment, systemDrawsNativeMaterial);
    island.addWidget(SettingsTextStyle::makeCaption(
        text("The island is solid black — it has no transparency to tune. Reduce Motion and Increase Contrast "
             "follow the desktop's settings."),
        this));
}

void AppearanceSettingsView::addSizeBlock(QVBoxLayout& section, SettingsStore& settings) {
    const auto size = settings.binding(&SettingsSchema::appearance, &AppearanceSettings::sizeScale);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(text("Size")));
    row->addWidget(new SettingsSymbol(QStringLiteral("textformat.size.smaller"), 13, secondaryColor(*this)));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setAccessibleName(text("Size"));
    row->addWidget(slider, 1);
    row->addWidget(new SettingsSymbol(QStringLiteral("textformat.size.larger"), 13, secondaryColor(*this)));
    section.addLayout(row);
    // Created empty, because its text depends on the setting and is written by the refresh
    // function below.
    auto* caption = SettingsTextStyle::makeCaption({}, this);
    section.addWidget(caption);
    refresh_.add(SettingsControlBinding::slider(*slider, size, {0.8, 1.6, 0.05}));
    // Takes the number from the setting instead of from the slider's position, so the caption
    // shows the stored value even when something else changed it. The doubled percent sign in the
    // format prints a single one.
    refresh_.add([caption, size] { caption->setText(localizedPercentFormat("Island size: %.0f%%", size.get())); });
}

void AppearanceSettingsView::addMaterialBlock(QVBoxLayout& section, const SettingsPaneEnvironment& environment,
                                              bool systemDrawsNativeMaterial) {
    // Here the pane only explains the material and links to the Lock Screen tab. The early return
    // means that no opacity slider is built and materialOpacity is not bound to anything in this
    // pane.
    if (systemDrawsNativeMaterial) {
        auto* title = new QHBoxLayout;
        title->addWidget(
            new SettingsSymbol(QStringLiteral("circle.lefthalf.filled"), 13, palette().color(QPalette::WindowText)));
        title->addWidget(new QLabel(text("Lock Screen material")), 1);
        section.addLayout(title);
        section.addWidget(SettingsTextStyle::makeCaption(
            text(
                "The Lock Screen card uses your selected material. Its rendering adapts to the desktop's accessibility "
                "settings."),
            this));
        auto* open = new QPushButton(text("Lock Screen"));
        open->setFont(SettingsTextStyle::callout(open->font()));
        // Captures a copy of the function alone; capturing the environment by reference could
        // leave the click handler with a dangling reference.
        connect(open, &QPushButton::clicked, this,
                [show = environment.showSettings] { show(SettingsTab::lockScreen); });
        section.addWidget(open, 0, Qt::AlignLeft);
        return;
    }
    // Reached only when the system does not draw the material, where the tint is the user's to
    // set. The slider and the caption share this binding, just as in the size block.
    const auto opacity =
        environment.settings.binding(&SettingsSchema::appearance, &AppearanceSettings::materialOpacity);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(text("Lock Screen glass tint")));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setAccessibleName(text("Lock Screen glass tint"));
    row->addWidget(slider, 1);
    section.addLayout(row);
    auto* caption = SettingsTextStyle::makeCaption({}, this);
    section.addWidget(caption);
    section.addWidget(SettingsTextStyle::makeCaption(
        text("Adjusts only the Lock Screen material. The island remains solid black."), this));
    refresh_.add(SettingsControlBinding::slider(*slider, opacity, {0.4, 1.0, 0.05}));
    refresh_.add([caption, opacity] { caption->setText(localizedPercentFormat("Glass tint: %.0f%%", opacity.get())); });
}

}  // namespace nimbrel
