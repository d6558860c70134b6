// A stand-in for the program's module, for the launcher's tests: its entry says that it ran, with how many
// arguments, and ends with a status of its own. It needs Qt Core, as the program does (a broken copy of it
// found first keeps it from loading). Built without the entry (NIMBREL_PROBE_WITHOUT_ENTRY), it is a
// module the launcher opens and finds no entry in.
#include <stdio.h>

#include <QtGlobal>

#ifndef NIMBREL_PROBE_WITHOUT_ENTRY
extern "C" [[gnu::visibility("default")]] int nimbrelProgramMain(int argc, char*[]) {
    printf("program module probe ran with %d arguments on Qt %s\n", argc, qVersion());
    return 7;
}
#else
extern "C" [[gnu::visibility("default")]] const char* notTheProgramsEntry() {
    return qVersion();
}
#endif
