#include "tests/support/SilentNameOwner.h"

namespace nimbrel::testing_support {

namespace {

// The system's interpreter, which python3-dbus comes with; it dispatches nothing, so nothing is answered.
constexpr const char* silentOwnerCode = R"(
import dbus, os, sys, time
bus = dbus.bus.BusConnection(sys.argv[1])
bus.request_name(sys.argv[2], dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
os.write(int(sys.argv[3]), b"owned\n")
while True:
    time.sleep(3600)
)";

}  // namespace

SilentNameOwner::SilentNameOwner(const std::string& busAddress, const std::string& name)
    : process_({"/usr/bin/python3", "-c", silentOwnerCode, busAddress, name, "{fd}"}) {}

}  // namespace nimbrel::testing_support
