#pragma once

#include <stddef.h>

// The look at one of the program's module files before the dynamic linker maps it: the program's own
// module, which the launcher opens (app/ProgramLauncher.cpp), and the modules the program opens at their
// first use (ModuleFactory). It builds on the C library alone, as the launcher does.
namespace nimbrel::ModuleFileCheck {

// Whether the regular file open at `descriptor`, of `fileSize` bytes, is a shared object that this process
// can map: an ELF file of its class, byte order and machine, whose ELF header, program and section header
// tables and loaded segments lie within the file, whose loaded segments are laid out as the dynamic linker
// maps them, and whose dynamic section lies within a loaded segment's bytes. The dynamic linker would map
// a file cut short (an interrupted installation) past its end, and the first touch of a missing page would
// end the process with SIGBUS; it would read a dynamic section outside the segments, and end it with
// SIGSEGV; either without a word. Returns true when it is; otherwise false, with why in `reason` (at most
// `reasonSize` bytes, ended with a zero).
bool isLoadable(int descriptor, unsigned long long fileSize, char* reason, size_t reasonSize);

}  // namespace nimbrel::ModuleFileCheck
