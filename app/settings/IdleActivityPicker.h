#pragma once

#include <QWidget>
#include <array>

#include "app/shell/SettingsBinding.h"
#include "core/events/Date.h"
#include "core/settings/SettingsEnumerations.h"

class QLabel;

namespace nimbrel {

class SettingsStylePicker;

// Chooses what the compact island shows while nothing peeks: one tile per choice with a drawing of
// the wing's content, and a note under the tiles while the playback-or-date choice is bound.
class IdleActivityPicker : public QWidget {
    Q_OBJECT
public:
    // The tiles' order, which is not the order of the enumeration.
    static constexpr std::array<IdleContent, 7> options{
        IdleContent::nothing, IdleContent::lastEvent,        IdleContent::nowPlaying, IdleContent::calendar,
        IdleContent::duo,     IdleContent::adaptivePlayback, IdleContent::timer};

    IdleActivityPicker(SettingsBinding<IdleContent> selection, Date today, QWidget* parent = nullptr);

    void refresh();
    const SettingsStylePicker& tiles() const { return *tiles_; }
    bool showsNote() const;

    static QString title(IdleContent choice);

private:
    SettingsBinding<IdleContent> selection_;
    SettingsStylePicker* tiles_;
    QLabel* note_;
};

}  // namespace nimbrel
