#pragma once

#include <stddef.h>

// The launcher's look at the program's module before it maps it (ProgramLauncher.cpp). It builds on the C
// library alone, as the launcher does.
namespace nimbrel::ProgramModuleCheck {

// Whether the regular file open at `descriptor`, of `fileSize` bytes, holds the whole of a shared object of
// this machine's class: its ELF header, its program and section header tables and each segment it loads
// lie within the file. A module cut short (an interrupted installation) would otherwise be mapped past its
// end, and the first touch of a missing page would end the process with SIGBUS and no word. Returns true
// when it does; otherwise false, with why in `reason` (at most `reasonSize` bytes, ended with a zero).
bool isWhole(int descriptor, unsigned long long fileSize, char* reason, size_t reasonSize);

}  // namespace nimbrel::ProgramModuleCheck
