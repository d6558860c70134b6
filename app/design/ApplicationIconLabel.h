#pragma once

#include <QLabel>

namespace nimbrel {

// The program's own icon as a label of `points` × `points`, hidden from accessibility; nothing when the
// application has no icon.
QLabel* applicationIconLabel(int points, QWidget* parent = nullptr);

}  // namespace nimbrel
