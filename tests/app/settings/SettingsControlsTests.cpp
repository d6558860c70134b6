/*
 * Checks that the settings controls write to their stored value when the person acts, and not when
 * they open or refresh. Each control gets a binding, a getter and setter pair over a field that
 * logs its writes, so an unwanted write shows up as an extra entry. A control reads the field when
 * it is built or refreshed, and the style picker keeps its old selection until then. The bar
 * preview has no binding and is checked for its fill width alone.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include "app/settings/SettingsBarPreview.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsStylePicker.h"
#include "app/settings/SettingsValueSlider.h"
#include "core/settings/SettingsEnumerations.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// A field with a count of its writes.
template <typename Value>
struct RecordedField {
    // Tests also assign this directly to imitate a change from elsewhere, which leaves the log
    // untouched.
    Value value;
    std::vector<Value> writes;

    // Both functions capture this, so the field must outlive the control and stay where it is. The
    // tests declare it before the control for that reason.
    SettingsBinding<Value> binding() {
        return {[this] { return value; },
                [this](const Value& written) {
                    writes.push_back(written);
                    value = written;
                }};
    }
};

QString percent(double value) {
    // Rounds to whole percent: 1.6 gives "160%".
    return QString::number(value * 100, 'f', 0) + QStringLiteral("%");
}

TEST(SettingsControlsTest, OpeningShowsTheStoredValueWithoutWriting) {
    testing_support::qtApplication();
    {
        SCOPED_TRACE("switch");
        RecordedField<bool> field{true, {}};
        QCheckBox box;
        // toggle() returns the function that refreshes the box; the second pair of parentheses
        // calls it at once to show the stored value.
        SettingsControlBinding::toggle(box, field.binding())();
        EXPECT_TRUE(box.isChecked());
        EXPECT_TRUE(field.writes.empty());
    }
    {
        SCOPED_TRACE("slider between two steps");
        RecordedField<double> field{1.6, {}};
        // From 0.5 to 2.0 in steps of 0.5, so position 2 is 0.5 + 2 * 0.5 = 1.5, the step nearest
        // to 1.6. The text still gives the stored 160%, and the refresh must not write the rounded
        // 1.5 back.
        SettingsValueSlider slider(QStringLiteral("Size"), field.binding(), {0.5, 2.0, 0.5}, percent);
        EXPECT_EQ(slider.slider().value(), 2);  // the knob on 1.5
        EXPECT_EQ(slider.valueText(), QStringLiteral("160%"));
        slider.refresh();
        EXPECT_TRUE(field.writes.empty());
    }
    {
        SCOPED_TRACE("picker with an unlisted choice");
        RecordedField<AccentChoice> field{AccentChoice::graphite, {}};
        QComboBox box;
        // Graphite is not among the entries, so the box selects nothing. Falling back to the first
        // entry would show a choice that is not the stored one.
        SettingsControlBinding::choice(
            box, field.binding(),
            {{AccentChoice::system, QStringLiteral("System")}, {AccentChoice::teal, QStringLiteral("Teal")}})();
        EXPECT_EQ(box.currentIndex(), -1);
        EXPECT_TRUE(field.writes.empty());
    }
    {
        SCOPED_TRACE("style tiles with an unlisted choice");
        RecordedField<AccentChoice> field{AccentChoice::amber, {}};
        // This form takes the list of choices to offer. Amber is left out of it, so no tile may
        // appear selected.
        SettingsStylePicker picker(
            field.binding(), std::vector{AccentChoice::system, AccentChoice::teal},
            std::function<QString(AccentChoice)>([](AccentChoice) { return QStringLiteral("tile"); }), Qt::black,
            std::function<QWidget*(AccentChoice)>([](AccentChoice) { return new QWidget; }));
        for (const auto* tile : picker.tiles())
            EXPECT_FALSE(tile->isSelected());
        EXPECT_TRUE(field.writes.empty());
    }
}

TEST(SettingsControlsTest, OnlyThePersonsInputWrites) {
    testing_support::qtApplication();
    RecordedField<bool> toggle{false, {}};
    QCheckBox box;
    const auto refreshBox = SettingsControlBinding::toggle(box, toggle.binding());
    toggle.value = true;
    refreshBox();
    EXPECT_TRUE(box.isChecked());
    box.click();
    // The click turned true into false. A single entry also proves that the refresh before it
    // wrote nothing.
    EXPECT_EQ(toggle.writes, std::vector<bool>{false});

    RecordedField<AnimationIntensity> intensity{AnimationIntensity::standard, {}};
    QComboBox combo;
    SettingsControlBinding::choice(combo, intensity.binding(),
                                   {{AnimationIntensity::standard, QStringLiteral("Standard")},
                                    {AnimationIntensity::off, QStringLiteral("Off")}})();
    // Qt sends activated when a person picks an entry, not when code changes the index, so the
    // test emits it by hand. Index 1 is the second entry, off.
    Q_EMIT combo.activated(1);
    EXPECT_EQ(intensity.writes, std::vector{AnimationIntensity::off});

    RecordedField<double> size{1.0, {}};
    SettingsValueSlider slider(QStringLiteral("Size"), size.binding(), {0.8, 1.6, 0.05}, percent);
    // Moving the slider by code counts as input here, unlike refresh(). One move must give one
    // write, of the upper end of the range.
    slider.slider().setValue(slider.slider().maximum());
    ASSERT_EQ(size.writes.size(), 1u);
    EXPECT_DOUBLE_EQ(size.writes[0], 1.6);
    EXPECT_EQ(slider.valueText(), QStringLiteral("160%"));
    EXPECT_EQ(slider.slider().accessibleDescription(), slider.valueText());
}

TEST(SettingsControlsTest, StylePickerSelectsTheBoundTileAndEveryClickWrites) {
    testing_support::qtApplication();
    RecordedField<AccentChoice> field{AccentChoice::teal, {}};
    // Without a list the picker offers every case of the enumeration. The indices used below
    // follow the declaration order, so a case inserted there shifts them.
    SettingsStylePicker picker(
        field.binding(), std::function<QString(AccentChoice)>([](AccentChoice) { return QStringLiteral("tile"); }),
        Qt::black, std::function<QWidget*(AccentChoice)>([](AccentChoice) { return new QWidget; }));
    ASSERT_EQ(picker.tiles().size(), 4u);  // every case, in declaration order
    EXPECT_TRUE(picker.tiles()[1]->isSelected());
    EXPECT_EQ(std::count_if(picker.tiles().begin(), picker.tiles().end(), [](auto* t) { return t->isSelected(); }), 1);

    picker.tiles()[1]->click();  // the selected tile writes the same value again
    picker.tiles()[3]->click();
    EXPECT_EQ(field.writes, (std::vector{AccentChoice::teal, AccentChoice::graphite}));
    EXPECT_TRUE(picker.tiles()[1]->isSelected());  // the tiles follow the binding, not the click
    // The field has held graphite since the second click; the refresh reads it and moves the
    // selection to the last tile.
    picker.refresh();
    EXPECT_TRUE(picker.tiles()[3]->isSelected());
    EXPECT_FALSE(picker.tiles()[1]->isSelected());
    // The button's own checked state has to agree with the tile's selection.
    EXPECT_TRUE(picker.tiles()[3]->isChecked());
}

TEST(SettingsControlsTest, BarPreviewFillsItsProgressOfTheTrack) {
    testing_support::qtApplication();
    EXPECT_DOUBLE_EQ(SettingsBarPreview(Qt::green, 0).fillWidth(100), 0);
    EXPECT_DOUBLE_EQ(SettingsBarPreview(Qt::green, 1).fillWidth(100), 100);
    // Progress above 1 is not clamped: 1.5 of a track of 100 gives a fill of 150.
    EXPECT_DOUBLE_EQ(SettingsBarPreview(Qt::green, 1.5).fillWidth(100), 150);
}

}  // namespace
}  // namespace nimbrel
