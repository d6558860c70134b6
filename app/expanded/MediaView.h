#pragma once

#include <vector>

#include <QWidget>

#include "app/expanded/MediaCardPresentation.h"
#include "app/expanded/ModuleViewEnvironment.h"
#include "core/concurrency/Subscription.h"

class QMenu;

namespace nimbrel {

class MarqueeText;
class MediaArtworkView;
class MediaElidedLabel;
class MediaFeedbackLineView;
class MediaPositionRowView;
class MediaTransportButton;
class PlayingIndicatorBars;

// The now-playing card in one of its three layouts (MediaCardPresentation::layout): the compact row of
// a media event, the full card of the Now page with its position row, transport row and feedback line,
// or the narrow duo card beside the calendar. It shows the hub's track when the hub has one, else the
// track it was given. A new report of the track is shown by the parts already built (titles, button
// symbols, the position, the playing bars), so their state and motion carry on; the layout is built
// anew only when the track's parts change (MediaCardParts) or, in the full and duo layouts, the media
// scale does; a rebuilt scrub bar under the pointer keeps its hovered height. The artwork follows the hub's picture and
// track key, the feedback line the command phase, and the position row its own clock. Commands go
// through the dispatcher to the media source; without a dispatcher the controls do nothing. The
// environment must carry the media card's clocks (ModuleViewEnvironment::carriesMediaCard).
//
// Assistive technologies read the card as "Now Playing" with "title, artist" as its value (the row, read
// as one element, and the duo card). The feedback line is read as its message; Qt's accessibility
// states have no mark for an element that updates frequently.
class MediaView : public QWidget {
    Q_OBJECT
public:
    MediaView(const ModuleViewEnvironment& environment, const MediaContent& content, ModuleVariant variant,
              MediaCardStyle style, QWidget* parent = nullptr);

    MediaCardLayout layout() const { return layout_; }
    const MediaContent& shownTrack() const;
    // What assistive technologies read as the card's value: "title, artist" in the row and duo layouts.
    const QString& accessibleValue() const { return accessibleValue_; }
    // The parts of the present build, for the tests; absent where the layout has none. The playing
    // indicator is absent while the track does not play.
    PlayingIndicatorBars* playingIndicator() const;
    MediaArtworkView* artworkView() const { return artwork_; }
    MediaPositionRowView* positionRow() const { return positionRow_; }
    MediaFeedbackLineView* feedbackLine() const { return feedback_; }
    const std::vector<QWidget*>& transportSlots() const { return slots_; }

    // The context menu's shuffle and favourite toggles, checked as the shown track reports them; none
    // in the row layout or for a track that reports neither.
    void addSecondaryActions(QMenu& menu);
    // Sends one card command; nothing without a dispatcher.
    void perform(const HUDActionKind& command) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Shows the hub's track: in place while its parts stay, else by building the layout anew.
    void refresh();
    void rebuild();
    void updateInPlace();
    void showArtwork();
    void announceValue();
    QWidget* buildRow();
    QWidget* buildFull();
    QWidget* buildDuo();
    QWidget* artwork(double side, double cornerRadius, QWidget* parent);
    QWidget* playingBars(double scale, const QMargins& margins, QWidget* parent);
    // A row `height` high, or as high as its highest button when that is more.
    QWidget* transport(const std::vector<MediaTransportSlot>& slotList, double blockWidth, double height,
                       QWidget* parent);
    QWidget* position(double inset, QWidget* parent);
    // The scrolling artist line of the full and duo layouts, kept as `artistMarquee_`.
    MarqueeText* artistLine(const MediaContent& track, QWidget* parent);
    RGBAColor cardTint() const;
    MediaTransportSlot favoriteSlot(const MediaContent& track) const;

    ModuleViewEnvironment environment_;
    MediaContent content_;
    MediaCardLayout layout_;
    QString accessibleValue_;
    MediaCardParts parts_;
    // The media scale the present layout was built at.
    double builtScale_ = 0;
    QWidget* body_ = nullptr;
    MediaArtworkView* artwork_ = nullptr;
    // The title and artist lines: a cut line (the row layout, and the full title beside the heart) or
    // a scrolling one.
    MediaElidedLabel* titleLine_ = nullptr;
    MarqueeText* titleMarquee_ = nullptr;
    MediaElidedLabel* artistLine_ = nullptr;
    MarqueeText* artistMarquee_ = nullptr;
    MediaTransportButton* heart_ = nullptr;
    // The bars with their spacing, hidden while the track does not play.
    QWidget* barsHolder_ = nullptr;
    PlayingIndicatorBars* bars_ = nullptr;
    MediaPositionRowView* positionRow_ = nullptr;
    MediaFeedbackLineView* feedback_ = nullptr;
    std::vector<QWidget*> slots_;
    std::vector<MediaTransportButton*> buttons_;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
