#pragma once

#include <functional>

#include "app/expanded/PaddedPageView.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"
#include "core/display/HUDFrames.h"

namespace nimbrel {

class AppearanceModel;

// A utility page (Today, System, File Shelf): its content across UtilityPageLayout's width, centred,
// 6 × c below the top base and 30 above the bottom, following the panel's frames and the scale.
class UtilityPageView : public PaddedPageView {
    Q_OBJECT
public:
    // Takes `content` over.
    UtilityPageView(const AppearanceModel& appearance, ObservableReader<HUDFrames> frames, QWidget* content,
                    QWidget* parent = nullptr);

    // Tells `handler`, now and at each change, how tall the content can be before the page outgrows the
    // room the panel gives and scrolls.
    void followContentRoom(std::function<void(int)> handler);

private:
    void applyPadding();
    int contentRoom() const;

    const AppearanceModel& appearance_;
    ObservableReader<HUDFrames> frames_;
    Subscription scaleObservation_;
    Subscription framesObservation_;
    std::function<void(int)> roomHandler_;
};

}  // namespace nimbrel
