/*
 * Builds the settings page for displays and keeps it in step with the settings document and the
 * connected screens. The constructor creates the lasting controls and empty layouts, then
 * registers three rebuild steps that fill the policy picker, the hidden-application list and the
 * per-display switches. Input goes one way: a handler writes through settings_.update, and the
 * rebuilds read the document again instead of patching widgets. A change of the screens first
 * replaces availableDisplays_ and then runs the same rebuilds.
 */
#include "app/settings/DisplaysSettingsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/DesktopApplicationIcon.h"
#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/shell/SettingsStore.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;
namespace DisplayChoices = DisplaySettingsPresentation;

constexpr int iconSide = 30;

std::string localized(const char* key) {
    return text(key).toStdString();
}

// The format is translated before the value goes in, and replace does not search the text it has
// just inserted, so a name that itself contains %@ is shown as it is.
QString filled(const char* format, const std::string& value) {
    QString result = text(format);
    result.replace(QStringLiteral("%@"), QString::fromStdString(value));
    return result;
}

// Removes every item of the layout; widgets go once the current event is handled (one of them may be
// the button being clicked).
void clearLayout(QLayout& layout) {
    // takeAt hands the item over to the caller and returns null once the layout is empty, which
    // ends the loop.
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so without hiding, the old row would stay visible
            // beside the ones that replace it.
            widget->hide();
            widget->deleteLater();
        }
        // A nested layout does not own the widgets it arranges, so they have to be taken out
        // before the layout goes. A row built as one widget needs no such step: its child widgets
        // are deleted with it.
        if (QLayout* inner = item->layout()) clearLayout(*inner);
        delete item;
    }
}

// The application's icon in a 30-point square, or the placeholder symbol without one.
QWidget* applicationIcon(const HiddenApplicationPresentation& application, QWidget* parent) {
    const QIcon icon = desktopApplicationIcon(application.icon.value_or(std::string()));
    if (icon.isNull()) {
        auto* holder = new QWidget(parent);
        // Both branches take up the same square, so the names line up whether or not a row has an
        // icon.
        holder->setFixedSize(iconSide, iconSide);
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new SettingsSymbol(QStringLiteral("app.dashed"), 22,
                                             parent->palette().color(QPalette::PlaceholderText), holder),
                          0, Qt::AlignCenter);
        return holder;
    }
    auto* label = new QLabel(parent);
    label->setFixedSize(iconSide, iconSide);
    label->setPixmap(icon.pixmap(iconSide, iconSide));
    return label;
}

}  // namespace

DisplaysSettingsView::DisplaysSettingsView(const SettingsPaneEnvironment& environment, DisplaysPageServices services,
                                           QWidget* parent)
    : FeaturePageForm(environment.settings, parent), services_(std::move(services)) {
    QVBoxLayout& placement = addSection();
    auto* pickerRow = new QFormLayout;
    policyPicker_ = new QComboBox;
    pickerRow->addRow(text("Show island on"), policyPicker_);
    placement.addLayout(pickerRow);
    fallbackCaption_ = addCaption(placement,
                                  "The chosen display is unavailable right now; the primary display is used "
                                  "instead.");
    // The activated signal comes only from the person's choice, not from setCurrentIndex, so
    // rebuilding the picker never writes a policy back.
    connect(policyPicker_, &QComboBox::activated, this, [this](int index) {
        // The index is used on a separate vector, so it is checked against that vector's size and
        // not against the picker.
        if (index < 0 || static_cast<std::size_t>(index) >= pickerPolicies_.size()) return;
        // Taken as a copy because the update makes the page refresh, and rebuildPolicyPicker then
        // reassigns pickerPolicies_; a reference into the vector would dangle.
        const DisplayPolicy chosen = pickerPolicies_[static_cast<std::size_t>(index)];
        settings_.update([&](SettingsSchema& document) { document.displays.policy = chosen; });
    });

    QVBoxLayout& fullscreen = addSection();
    addToggle(fullscreen, "Show over full-screen apps",
              settings_.binding(&SettingsSchema::displays, &DisplaySettings::showInFullscreen));
    addCaption(fullscreen,
               "Best effort with public APIs: DRM video, exclusive full-screen games and system dialogs can still "
               "cover the island.");

    QVBoxLayout& hidden = addSection(text("Hide in selected apps"));
    addCaption(hidden,
               "Nimbrel stays completely hidden while one of these applications is frontmost. No extra permission "
               "is required.");
    hiddenList_ = new QVBoxLayout;
    hiddenList_->setSpacing(6);
    hidden.addLayout(hiddenList_);
    auto* add = new QPushButton(text("Add applications…"));
    connect(add, &QPushButton::clicked, this, [this] { chooseHiddenApplications(); });
    hidden.addWidget(add, 0, Qt::AlignLeft);

    QVBoxLayout& capture = addSection(text("Screen sharing and recording"));
    // Both branches start from this binding. The unavailable one keeps its setter but replaces its
    // getter.
    const auto hide = settings_.binding(&SettingsSchema::displays, &DisplaySettings::hideFromScreenCapture);
    if (services_.captureExclusionAvailable) {
        addToggle(capture, "Hide Nimbrel from screen capture", hide);
        addCaption(capture,
                   "Requests that standard screenshots, recordings and screen shares omit the island. Some "
                   "third-party capture tools or an external camera can still record it.");
    } else {
        // Shown off whatever is stored, so that it never reads as working; the stored choice stays.
        addToggle(capture, "Hide Nimbrel from screen capture", {[] { return false; }, hide.set})->setEnabled(false);
        addCaption(capture,
                   "Not available on this desktop: the window system cannot leave a window out of screenshots, "
                   "recordings or screen shares, so the island always shows in them.");
    }

    QVBoxLayout& perDisplay = addSection(text("Per display"));
    displaySwitches_ = new QVBoxLayout;
    perDisplay.addLayout(displaySwitches_);

    // Registered after the picker, the caption and the layouts exist, because the rebuilds
    // dereference all of them and may run as soon as they are added.
    onRefresh([this] {
        rebuildPolicyPicker();
        rebuildHiddenApplications();
        rebuildDisplaySwitches();
    });
    // The display list is still empty up to here; this first read fills it and rebuilds the picker
    // and the switches with it.
    refreshDisplays();
    // The handle is kept as a member so that observation lasts as long as the page. It is declared
    // last in the class and so is released first, before the other members its callback uses.
    screenObservation_ = services_.observeScreens([this] { refreshDisplays(); });
}

void DisplaysSettingsView::refreshDisplays() {
    // The list must be replaced before the refresh, since the rebuilds read availableDisplays_ and
    // do not ask the service themselves.
    availableDisplays_ = services_.displays();
    refreshAll();
}

void DisplaysSettingsView::rebuildPolicyPicker() {
    const DisplayPolicy& policy = settings_.document().displays.policy;
    const auto choices = DisplayChoices::fixedChoices(availableDisplays_, policy,
                                                      localized(DisplayChoices::builtInName),
                                                      localized(DisplayChoices::disconnectedName));
    // Clearing and refilling changes the current index several times; the blocker keeps those
    // steps from being signalled as changes.
    const QSignalBlocker blocker(policyPicker_);
    policyPicker_->clear();
    // This vector runs parallel to the picker's items: item i stands for pickerPolicies_[i]. The
    // titles below must keep this order, and whatever adds an item must add its policy too. The
    // four general policies take 0 to 3, so two fixed displays get 4 and 5.
    pickerPolicies_ = {DisplayPolicy::builtIn(), DisplayPolicy::primary(), DisplayPolicy::underPointer(),
                       DisplayPolicy::allDisplays()};
    for (const char* title : {"Built-in display", "Primary display", "Display under pointer", "All displays"})
        policyPicker_->addItem(text(title));
    for (const auto& choice : choices) {
        policyPicker_->addItem(filled("Only: %@", choice.name));
        pickerPolicies_.push_back(DisplayPolicy::fixed(choice.uuid));
    }
    // A saved fixed display is found even while it is unplugged, because fixedChoices appended it.
    // If nothing matches, -1 leaves the picker without a selection instead of showing a policy
    // that is not stored.
    const auto selected = std::find(pickerPolicies_.begin(), pickerPolicies_.end(), policy);
    policyPicker_->setCurrentIndex(
        selected == pickerPolicies_.end() ? -1 : static_cast<int>(selected - pickerPolicies_.begin()));
    fallbackCaption_->setVisible(DisplayChoices::showsFallbackCaption(services_.usedSubstituteDisplay(), choices));
}

void DisplaysSettingsView::rebuildHiddenApplications() {
    clearLayout(*hiddenList_);
    const auto rows = DisplayChoices::hiddenApplications(settings_.document().displays.hiddenInApplicationIDs,
                                                         services_.application,
                                                         localized(DisplayChoices::notInstalledName));
    // An empty list gets a line of its own, so the section does not look unfinished above its
    // button.
    if (rows.empty()) {
        auto* none = new QLabel(text("No applications selected."));
        SettingsTextStyle::setSecondary(*none, true);
        hiddenList_->addWidget(none);
        return;
    }
    for (const auto& row : rows) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(applicationIcon(row, line));
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        auto* name = new QLabel(QString::fromStdString(row.name), line);
        // A QLabel guesses by default whether its text is rich text; plain text shows a name that
        // contains tags literally.
        name->setTextFormat(Qt::PlainText);
        auto* identifierLabel = new QLabel(QString::fromStdString(row.applicationID), line);
        identifierLabel->setTextFormat(Qt::PlainText);
        identifierLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        identifierLabel->setFont(
            SettingsTextStyle::caption(SettingsTextStyle::monospacedBody(identifierLabel->font())));
        SettingsTextStyle::setSecondary(*identifierLabel, true);
        names->addWidget(name);
        names->addWidget(identifierLabel);
        // The stretch of 1 gives the names the spare width and pushes the remove button to the far
        // edge.
        layout->addLayout(names, 1);
        auto* remove = makeSymbolButton(QStringLiteral("minus.circle.fill"), filled("Remove %@", row.name), line);
        remove->setToolTip(text("Remove"));
        // The identifier is captured by value because the rows vector is gone when the click
        // comes. The click leads to a rebuild that discards this very button, which is why
        // clearLayout defers the deletion.
        connect(remove, &QToolButton::clicked, this,
                [this, identifier = row.applicationID] { removeHiddenApplication(identifier); });
        layout->addWidget(remove);
        hiddenList_->addWidget(line);
    }
}

void DisplaysSettingsView::rebuildDisplaySwitches() {
    clearLayout(*displaySwitches_);
    // The document stores the displays that are switched off, so one it has never seen starts
    // switched on.
    const auto& disabled = settings_.document().displays.disabledDisplayUUIDs;
    for (const auto& display : DisplayChoices::switchableDisplays(availableDisplays_)) {
        const std::string name = display.isBuiltIn ? localized(DisplayChoices::builtInName)
                                                   : DisplayChoices::displayName(display);
        auto* box = new QCheckBox(QString::fromStdString(name));
        const std::string key = display.identityKey();
        box->setChecked(!disabled.contains(key));
        // The clicked signal is not emitted by setChecked, so only the person's click writes. The
        // key is copied because the display it came from lives only as long as this loop.
        connect(box, &QCheckBox::clicked, this, [this, key](bool on) {
            settings_.update([&](SettingsSchema& document) {
                if (on) {
                    document.displays.disabledDisplayUUIDs.erase(key);
                } else {
                    // Ticking erases the key and unticking inserts it; repeating either leaves the
                    // set unchanged.
                    document.displays.disabledDisplayUUIDs.insert(key);
                }
            });
        });
        displaySwitches_->addWidget(box);
    }
}

void DisplaysSettingsView::chooseHiddenApplications() {
    // Applications already hidden are filtered out before the chooser opens, so it offers only
    // additions.
    const auto chosen = services_.chooseApplications(DisplayChoices::applicationChoices(
        services_.installedApplications(), settings_.document().displays.hiddenInApplicationIDs));
    // A cancelled chooser returns nothing, and then the document is not written at all.
    if (chosen.empty()) return;
    settings_.update([&](SettingsSchema& document) {
        document.displays.hiddenInApplicationIDs.insert(chosen.begin(), chosen.end());
    });
}

// Expects the identifier as stored, which is what the rows carry; erasing one that is no longer
// there does nothing.
void DisplaysSettingsView::removeHiddenApplication(const std::string& identifier) {
    settings_.update([&](SettingsSchema& document) { document.displays.hiddenInApplicationIDs.erase(identifier); });
}

}  // namespace nimbrel
