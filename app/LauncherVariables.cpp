// The process's getenv, which the launcher defines for every library of the process (the executable's
// definition comes first wherever a library looks the name up): each variable as the environment holds it, but
// for AT_SPI_BUS_ADDRESS while the program names the accessibility bus for Qt's accessibility bridge
// (`nimbrelNameAccessibilityBus`, which the program finds in the launcher). So the program hands the bridge its
// bus without changing the environment, which no thread may change once a second one runs, and nothing the
// program starts inherits that name.
#include <atomic>
#include <cstring>

#include "platform/accessibility/LauncherAccessibilityBus.h"

extern char** environ;

namespace {

std::atomic<const char*> accessibilityBus{nullptr};

}  // namespace

extern "C" {

// LauncherAccessibilityBus::functionName.
[[gnu::visibility("default")]] void nimbrelNameAccessibilityBus(const char* address) {
    accessibilityBus.store(address);
}

[[gnu::visibility("default")]] char* getenv(const char* name) {
    if (const char* named = accessibilityBus.load(); named != nullptr && std::strcmp(name, "AT_SPI_BUS_ADDRESS") == 0) {
        return const_cast<char*>(named);
    }
    const std::size_t length = std::strlen(name);
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') return *entry + length + 1;
    }
    return nullptr;
}
}
