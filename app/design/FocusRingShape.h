#pragma once

namespace nimbrel {

// A control that tells the corner radius of its drawn outline, which its keyboard focus ring follows
// (FocusRingView); a control that does not is taken as FocusRingLook::controlCornerRadius says.
class FocusRingShape {
public:
    virtual double focusRingCornerRadius() const = 0;

protected:
    ~FocusRingShape() = default;
};

}  // namespace nimbrel
