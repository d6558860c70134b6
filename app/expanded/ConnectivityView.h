#pragma once

#include "app/expanded/ConnectivityPresentation.h"
#include "app/expanded/StatusRowView.h"

namespace nimbrel {

class CapsuleBadgeView;

// The module view of a network event: online or offline over the interface, then the badges of an
// expensive or constrained connection. Read out as "Network" with the status and the interface.
class ConnectivityView : public StatusRowView {
    Q_OBJECT
public:
    ConnectivityView(const AppearanceModel& appearance, const ConnectivityContent& content, QWidget* parent = nullptr);

    const ConnectivityRowPresentation& presentation() const { return presentation_; }
    const std::vector<CapsuleBadgeView*>& badges() const { return badges_; }

private:
    void rebuild() override;

    ConnectivityRowPresentation presentation_;
    std::vector<CapsuleBadgeView*> badges_;
};

}  // namespace nimbrel
