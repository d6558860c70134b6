#pragma once

#include <memory>

#include "core/time/ManualTimeSource.h"
#include "platform/files/BackgroundFileWriter.h"
#include "platform/files/LocalFileSystemClient.h"

namespace nimbrel::testing_support {

// A file writer over the computer's own file system, for the stores of one test. Its retry timer sleeps
// on a clock that never moves: a change that failed is asked again by a later change or `retryFailed`.
inline std::shared_ptr<BackgroundFileWriter> localFileWriter() {
    return std::make_shared<BackgroundFileWriter>(std::make_shared<LocalFileSystemClient>(),
                                                  std::make_shared<ManualTimeSource>());
}

}  // namespace nimbrel::testing_support
