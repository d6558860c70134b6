#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "app/lock/LockMediaCardView.h"
#include "app/lock/LockScreenContent.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class LockGlassCardSurface;
class LockScreenContentModel;

// What the lock card's root view reads besides what its cards read; all of it outlives the view.
struct LockGlanceInputs {
    const LockScreenContentModel& content;
    // Whether the window system shows what lies behind the card, for its glass.
    ObservableReader<bool> backdrop;
    LockCardEnvironment card;
};

// The lock card's root view: the card for the content model's content (media, timer or calendar, nothing
// without content) on the card's glass, padded 14 or 16 points for media by widget size and 24 points
// for the others. A card of another kind replaces the shown one; one of the same kind takes the new
// snapshot. It takes the pointer only while the interaction flag is set. Main thread only.
class LockGlanceView : public QWidget {
    Q_OBJECT
public:
    explicit LockGlanceView(LockGlanceInputs inputs, QWidget* parent = nullptr);
    ~LockGlanceView() override;

    // The card's body now: a LockMediaCardView, LockTimerCardView or LockCalendarCardView; null when empty.
    QWidget* cardBody() const { return body_; }
    LockGlassCardSurface* surface() const { return surface_; }

private:
    void showContent(const std::optional<LockScreenContent>& content);
    void rebuild(const std::optional<LockScreenContent>& content);

    LockGlanceInputs inputs_;
    LockGlassCardSurface* surface_ = nullptr;
    QWidget* body_ = nullptr;
    std::optional<LockWidgetLayout::ContentKind> shownKind_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
