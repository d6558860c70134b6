/*
 * Lays out the network row from a presentation computed once, when the view is constructed.
 * rebuild() clears the row and adds the texts, the spacer and the badges in that order, reading
 * the size scale anew each time.
 */
#include "app/expanded/ConnectivityView.h"

#include <cmath>

#include <QHBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/expanded/CapsuleBadgeView.h"

namespace nimbrel {

ConnectivityView::ConnectivityView(const AppearanceModel& appearance, const ConnectivityContent& content,
                                   QWidget* parent)
    : StatusRowView(appearance, parent), presentation_(ConnectivityPresentation::row(content)) {
    // Inside this constructor the virtual call reaches this class's version, and presentation_ is
    // already set.
    rebuild();
}

void ConnectivityView::rebuild() {
    const double scale = appearance().sizeScale().value();
    clearRow(ConnectivityPresentation::spacing.at(scale));
    addTexts({{presentation_.status, 13.5, QFont::DemiBold, presentation_.statusColor, 1},
              {presentation_.interfaceLabel, 10, QFont::Medium, DesignTokens::textSecondary, 1}});
    addSpacer(ConnectivityPresentation::spacerMinimum.at(scale));
    // These are plain pointers to the previous row's badges, so they are dropped even when no new
    // ones follow.
    badges_.clear();
    if (!presentation_.badges.empty()) {
        // A container of their own keeps the badges 6 apart while the row's spacing follows the
        // scale.
        auto* stack = new QWidget;
        auto* layout = new QHBoxLayout(stack);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(static_cast<int>(std::lround(ConnectivityPresentation::badgeSpacing)));
        for (const QString& text : presentation_.badges) {
            badges_.push_back(new CapsuleBadgeView(appearance(), text, stack));
            layout->addWidget(badges_.back(), 0, Qt::AlignVCenter);
        }
        addWidget(stack);
    }
    setAccessibleElement(NimbrelLocalization::text("Network"), presentation_.accessibilityValue);
}

}  // namespace nimbrel
