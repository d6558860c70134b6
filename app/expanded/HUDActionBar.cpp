/*
 * Builds a button for each action once, in the constructor, and sends the action of a clicked
 * button to the dispatcher. One loop over the stored actions fills the button list, so an index
 * means the same action in both lists.
 */
#include "app/expanded/HUDActionBar.h"

#include <QHBoxLayout>

#include "app/design/IslandPillButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/expanded/ActionPresentation.h"
#include "app/shell/ActionDispatcher.h"

namespace nimbrel {

HUDActionBar::HUDActionBar(const AppearanceModel& appearance, FrameClock& clock, ActionDispatcher& dispatcher,
                           std::vector<HUDActionDescriptor> actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setAccessibleName(NimbrelLocalization::text("Actions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (const HUDActionDescriptor& action : actions_) {
        auto* button = new IslandPillButton(appearance, clock, ActionPresentation::title(action.kind),
                                            ActionPresentation::symbol(action.kind), action.isPrimary, false, this);
        button->setObjectName(QString::fromStdString(action.id));
        // The action is copied into the handler, the dispatcher is held by reference. With the bar
        // as context, the connection ends with it.
        connect(button, &QAbstractButton::clicked, this, [&dispatcher, action] { dispatcher.perform(action); });
        row->addWidget(button, 0, Qt::AlignVCenter);
        buttons_.push_back(button);
    }
    // Takes the spare width, so the buttons stay packed at the leading edge.
    row->addStretch(1);
}

}  // namespace nimbrel
