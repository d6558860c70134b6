#pragma once

#include <filesystem>
#include <vector>

#include "app/overlay/FileShelfClient.h"

namespace nimbrel::testing_support {

// A file shelf for tests: it records every list of files handed to it.
class RecordingFileShelfClient final : public FileShelfClient {
public:
    void add(const std::vector<std::filesystem::path>& files) override { additions.push_back(files); }

    std::vector<std::vector<std::filesystem::path>> additions;
};

}  // namespace nimbrel::testing_support
