/*
 * Builds a column of choice tiles with an explanatory caption beneath it, both driven by one
 * settings binding. The constructor hands the tiles the option order, a title function and a
 * preview factory, then calls refresh() so that the first display already matches the stored
 * choice. Later changes reach the widgets the same way: refresh() reads the binding again and
 * keeps no copy of the choice.
 */
#include "app/settings/IdleActivityPicker.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/IdleActivityPreviews.h"
#include "app/settings/SettingsStylePicker.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

IdleActivityPicker::IdleActivityPicker(SettingsBinding<IdleContent> selection, Date today, QWidget* parent)
    : QWidget(parent),
      selection_(selection),
      tiles_(new SettingsStylePicker(selection, std::vector<IdleContent>(options.begin(), options.end()),
                                     std::function<QString(IdleContent)>(&IdleActivityPicker::title), Qt::black,
                                     std::function<QWidget*(IdleContent)>([today](IdleContent choice) {
                                         // The date is captured by value, so a preview shows the
                                         // day the picker was built with, whatever the clock says
                                         // later.
                                         return IdleActivityPreviews::make(choice, today);
                                     }),
                                     this)),
      note_(SettingsTextStyle::makeCaption(
          NimbrelLocalization::text("Keeps the artwork: playback bars while playing, a red weekday and date when "
                                    "paused. With no track, shows date and calendar."),
          this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(tiles_);
    layout->addWidget(note_);
    refresh();
}

void IdleActivityPicker::refresh() {
    tiles_->refresh();
    // Visibility comes from the stored value, not from a clicked tile, so a change made elsewhere
    // is picked up too.
    note_->setVisible(selection_.get() == IdleContent::adaptivePlayback);
}

bool IdleActivityPicker::showsNote() const {
    // Asks for the widget's own hidden flag: isVisible() would also be false while the surrounding
    // page is not on screen.
    return !note_->isHidden();
}

QString IdleActivityPicker::title(IdleContent choice) {
    switch (choice) {
    case IdleContent::nothing:
        return NimbrelLocalization::text("None");
    case IdleContent::lastEvent:
        return NimbrelLocalization::text("Smart");
    case IdleContent::nowPlaying:
        return NimbrelLocalization::text("Playing");
    case IdleContent::calendar:
        return NimbrelLocalization::text("Calendar");
    case IdleContent::duo:
        return NimbrelLocalization::text("Music + Calendar");
    case IdleContent::adaptivePlayback:
        return NimbrelLocalization::text("Playback / Date");
    case IdleContent::timer:
        return NimbrelLocalization::text("Timer");
    }
    // Reached only by a value outside the cases above. Without a default label the compiler can
    // warn when a new choice has no title.
    return {};
}

}  // namespace nimbrel
