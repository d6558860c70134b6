#pragma once

#include <QString>
#include <QWidget>

namespace nimbrel {

// Which way an assistive technology's adjust gesture moves a value.
enum class AdjustDirection { increment, decrement };

// A view that assistive technologies read as one element whose children they do not see: a label and
// a value. An adjustable one also offers the increase and decrease actions, which call adjust().
class ModuleElementView : public QWidget {
    Q_OBJECT
public:
    const QString& accessibleLabel() const { return label_; }
    const QString& accessibleValue() const { return value_; }
    virtual bool isAdjustable() const { return false; }
    // Whether its children are elements of their own inside it; hidden unless a view says so.
    virtual bool exposesChildren() const { return false; }
    // Moves the value one step; does nothing unless adjustable.
    virtual void adjust(AdjustDirection) {}

protected:
    explicit ModuleElementView(QWidget* parent);
    // Sets what the element reads out, and tells assistive technologies when the value changed.
    void setAccessibleElement(const QString& label, const QString& value);

private:
    QString label_;
    QString value_;
};

}  // namespace nimbrel
