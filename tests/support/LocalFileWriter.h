#pragma once

#include <memory>

#include "platform/files/BackgroundFileWriter.h"
#include "platform/files/LocalFileSystemClient.h"

namespace nimbrel::testing_support {

// A file writer over the computer's own file system, for the stores of one test.
inline std::shared_ptr<BackgroundFileWriter> localFileWriter() {
    return std::make_shared<BackgroundFileWriter>(std::make_shared<LocalFileSystemClient>());
}

}  // namespace nimbrel::testing_support
