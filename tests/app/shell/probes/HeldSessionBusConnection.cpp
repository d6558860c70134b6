// Qt's connection to the session bus held, for a copy of the program under test, preloaded into it
// (LD_PRELOAD): while the file that $NIMBREL_SESSION_BUS_HELD_BY names is there, Qt's D-Bus thread, about to
// connect to the session bus, goes no further until the file is removed, and says so by making the file
// "<that file>.held". The bus's daemon can thus go between the program's first answer from the bus and Qt's
// connection.
#include <dlfcn.h>

#include "FileHold.h"

namespace {

// The bus library's number of the session bus.
constexpr int sessionBus = 0;

}  // namespace

// Qt's D-Bus library, which the program's module loads, is the bus library's caller: the next definition is
// looked up in the bus library itself.
extern "C" void* dbus_bus_get_private(int type, void* error) {
    using Get = void* (*)(int, void*);
    static const auto next =
        reinterpret_cast<Get>(::dlsym(::dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_NOLOAD), "dbus_bus_get_private"));
    if (type == sessionBus) nimbrel::probes::holdWhileAsked("NIMBREL_SESSION_BUS_HELD_BY");
    return next(type, error);
}
