#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>

namespace nimbrel::testing_support {

// How many threads this process has now, as the kernel lists them.
inline std::ptrdiff_t threadsOfThisProcess() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
}

}  // namespace nimbrel::testing_support
