#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/files/FileDescriptor.h"

namespace nimbrel::testing_support {

// Takes every free file descriptor of the process below a lowered limit, and gives them back.
class DescriptorExhaustion {
public:
    DescriptorExhaustion() {
        ::getrlimit(RLIMIT_NOFILE, &original_);
        rlimit lowered = original_;
        lowered.rlim_cur = std::min<rlim_t>(original_.rlim_cur, 512);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int copy = ::dup(STDIN_FILENO); copy >= 0; copy = ::dup(STDIN_FILENO)) {
            taken_.emplace_back(copy);
        }
    }
    ~DescriptorExhaustion() {
        taken_.clear();
        ::setrlimit(RLIMIT_NOFILE, &original_);
    }
    DescriptorExhaustion(const DescriptorExhaustion&) = delete;
    DescriptorExhaustion& operator=(const DescriptorExhaustion&) = delete;

    // Gives back one descriptor, for the next one the process opens.
    void leaveOneFree() { taken_.pop_back(); }

private:
    rlimit original_{};
    std::vector<FileDescriptor> taken_;
};

}  // namespace nimbrel::testing_support
