#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace nimbrel::probes {

// The hold of the probes preloaded into the program's copies: while the file that the environment variable
// `heldByVariable` names is there, the caller goes no further until the file is removed, and says so by making
// the file "<that file>.held".
inline void holdWhileAsked(const char* heldByVariable) {
    const char* const heldBy = std::getenv(heldByVariable);
    if (heldBy == nullptr || ::access(heldBy, F_OK) != 0) return;
    const int marker = ::open((std::string(heldBy) + ".held").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (marker >= 0) ::close(marker);
    while (::access(heldBy, F_OK) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace nimbrel::probes
