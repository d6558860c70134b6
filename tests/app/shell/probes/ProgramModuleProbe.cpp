// A stand-in for the program's module, for the launcher's tests: its entry says that it ran, with how many
// arguments and under which file name the dynamic linker lists it, and ends with a status of its own. It
// needs Qt Core, as the program does (a broken copy of it found first keeps it from loading). Built without
// the entry (NIMBREL_PROBE_WITHOUT_ENTRY), it is a module the launcher opens and finds no entry in.
#include <dlfcn.h>
#include <stdio.h>

#include <QtGlobal>

#ifndef NIMBREL_PROBE_WITHOUT_ENTRY
extern "C" [[gnu::visibility("default")]] int nimbrelProgramMain(int argc, char*[]) {
    Dl_info module{};
    dladdr(reinterpret_cast<void*>(&nimbrelProgramMain), &module);
    printf("program module probe ran with %d arguments on Qt %s from %s\n", argc, qVersion(),
           module.dli_fname != nullptr ? module.dli_fname : "no file");
    return 7;
}
#else
extern "C" [[gnu::visibility("default")]] const char* notTheProgramsEntry() {
    return qVersion();
}
#endif
