#pragma once

#include <QWidget>

#include "app/expanded/ExpandedHUDLayout.h"

class QVBoxLayout;

namespace nimbrel {

// A page of the pager: its content stretched across the page between the given paddings, held at the
// top, as tall as the content needs at the page's width plus the paddings.
class PaddedPageView : public QWidget {
    Q_OBJECT
public:
    explicit PaddedPageView(QWidget* parent = nullptr);

    // Puts `content` (taken over) in place of the one before, which is deleted later, never inside its
    // own signal.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    void setPadding(const PagePadding& padding);
    const PagePadding& padding() const { return padding_; }

private:
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    PagePadding padding_;
};

}  // namespace nimbrel
