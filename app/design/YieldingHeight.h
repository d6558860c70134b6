#pragma once

namespace nimbrel {

// A widget of a YieldingColumnLayout that can stand shorter where the column's room is short (a line set
// beside the others rather than below them). The column asks its shorter height and, as it places the
// widget, says which of the two it gave it.
class YieldingHeight {
public:
    virtual int yieldedHeightForWidth(int width) const = 0;
    virtual void setYielded(bool yielded) = 0;

protected:
    ~YieldingHeight() = default;
};

}  // namespace nimbrel
