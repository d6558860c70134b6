#include "platform/QtMainExecutor.h"

#include <utility>

#include <QMetaObject>

namespace nimbrel {

void QtMainExecutor::post(std::function<void()> work) {
    // Queued calls to one receiver are delivered in the order they were posted, from any thread.
    QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

}  // namespace nimbrel
