#pragma once

#include <memory>

#include <QWidget>

namespace nimbrel {

// The content of an overlay panel: it holds the island's root view, which fills it and follows its
// size, and draws nothing of its own, so the panel stays clear wherever the island does not paint. The
// island never activates the program, and a click on it acts at once: Qt gives the first click to a
// widget of a window that is not active, and nothing here takes that click or the keyboard focus away.
class IslandHostingView final : public QWidget {
public:
    explicit IslandHostingView(std::unique_ptr<QWidget> rootView);

    QWidget& rootView() const { return *rootView_; }

private:
    // Owned through the Qt parent relation.
    QWidget* rootView_;
};

}  // namespace nimbrel
