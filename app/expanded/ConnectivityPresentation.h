#pragma once

#include <vector>

#include <QString>

#include "app/design/ContentScale.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/ConnectivityContent.h"

namespace nimbrel {

// What the network row shows: online or offline over the interface, then a badge for an expensive and
// one for a constrained connection, in that order.
struct ConnectivityRowPresentation {
    QString status;
    RGBAColor statusColor;
    QString interfaceLabel;
    std::vector<QString> badges{};
    QString accessibilityValue{};

    bool operator==(const ConnectivityRowPresentation&) const = default;
};

namespace ConnectivityPresentation {

inline constexpr ScaledLength spacing{8};
inline constexpr ScaledLength spacerMinimum{6};
// Between two badges, not scaled.
inline constexpr double badgeSpacing = 6;
inline constexpr ScaledLength badgeHorizontalPadding{6};
inline constexpr ScaledLength badgeVerticalPadding{2};

QString interfaceLabel(ConnectivityContent::InterfaceClass interface);
ConnectivityRowPresentation row(const ConnectivityContent& content);

}  // namespace ConnectivityPresentation
}  // namespace nimbrel
