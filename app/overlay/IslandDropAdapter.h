#pragma once

#include <QObject>

#include "app/overlay/IslandDropHandler.h"

class QWidget;

namespace nimbrel {

// The widget side of file drops on the island: it makes the island widget a drop target, offers copy
// for drags that carry local file URLs (others are refused and reach the handler not at all) and
// passes entry, exit and drop to the handler. The island widget outlives it.
class IslandDropAdapter final : public QObject {
public:
    IslandDropAdapter(QWidget& island, IslandDropHandler& handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IslandDropHandler& handler_;
    // A drag the handler heard enter, until it leaves or drops.
    bool dragIsOver_ = false;
};

}  // namespace nimbrel
