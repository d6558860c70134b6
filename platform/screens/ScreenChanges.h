#pragma once

#include <functional>
#include <memory>

namespace nimbrel {

// Calls `observer` on the main thread whenever a screen comes, goes or changes its geometry, or another
// screen becomes the primary one, until the returned handle goes. Main thread only.
std::shared_ptr<void> observeScreenChanges(std::function<void()> observer);

}  // namespace nimbrel
