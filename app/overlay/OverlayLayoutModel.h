#pragma once

#include <optional>

#include <QPainterPath>

#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/display/HUDFrames.h"
#include "core/display/Rect.h"

namespace nimbrel {

// The island's geometry on one panel: the frames its controller applied and the heights the island's
// views measure while they draw. Every view on the panel reads it; each value notifies only when it
// really changes. Lengths written here are taken as IslandGeometry::nonNegativeLength makes them (NaN
// and negative values are 0), so a bad measurement never reaches a min or a max, nor notifies again
// and again. Main thread only.
class OverlayLayoutModel {
public:
    explicit OverlayLayoutModel(const HUDFrames& frames);
    OverlayLayoutModel(const OverlayLayoutModel&) = delete;
    OverlayLayoutModel& operator=(const OverlayLayoutModel&) = delete;

    ObservableReader<HUDFrames> frames() const { return ObservableReader(frames_); }
    // The height the expanded island is drawn at now, during its height animations too.
    ObservableReader<double> renderedExpandedHeight() const { return ObservableReader(renderedExpandedHeight_); }
    // The measured height of the expanded content; 0 until it is measured.
    ObservableReader<double> expandedContentHeight() const { return ObservableReader(expandedContentHeight_); }
    // The lip a peek shows below the peek frame; 0 when there is none.
    ObservableReader<double> peekLipHeight() const { return ObservableReader(peekLipHeight_); }
    // The width of a peek narrower than the peek frame; nothing when it uses the frame's width.
    ObservableReader<std::optional<double>> peekWidthOverride() const { return ObservableReader(peekWidthOverride_); }

    // The island as drawn, in the panel's own points: what of the panel shows and takes the pointer.
    // Empty until the island is first drawn.
    ObservableReader<QPainterPath> outline() const { return ObservableReader(outline_); }

    void setFrames(const HUDFrames& frames) { frames_.set(frames); }
    void setOutline(const QPainterPath& outline) { outline_.set(outline); }
    void setRenderedExpandedHeight(double height);
    void setExpandedContentHeight(double height);
    void setPeekLipHeight(double height);
    void setPeekWidthOverride(std::optional<double> width);

    // The expanded island as drawn now, hanging from the top edge of the expanded frame.
    Rect renderedExpandedGlobal() const {
        return renderedExpandedGlobal(frames_.value(), renderedExpandedHeight_.value());
    }
    // The peek as drawn, lip included: centred on the peek frame and extended downwards by the lip.
    Rect peekGlobalRect() const {
        return peekGlobalRect(frames_.value(), peekLipHeight_.value(), peekWidthOverride_.value());
    }

    // The same rules on plain values: the height is held between max(1, content top inset) and the
    // panel's bottom edge.
    static Rect renderedExpandedGlobal(const HUDFrames& frames, double renderedHeight);
    static Rect peekGlobalRect(const HUDFrames& frames, double lipHeight, std::optional<double> widthOverride);

private:
    ObservableValue<HUDFrames> frames_;
    ObservableValue<double> renderedExpandedHeight_;
    ObservableValue<double> expandedContentHeight_{0};
    ObservableValue<double> peekLipHeight_{0};
    ObservableValue<std::optional<double>> peekWidthOverride_;
    ObservableValue<QPainterPath> outline_;
};

}  // namespace nimbrel
