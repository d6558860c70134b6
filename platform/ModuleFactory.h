#pragma once

#include <string>

namespace nimbrel::ModuleFactory {

// The program's modules: shared objects of its own, each the one user of a large library that only some
// runs need (Qt Multimedia, Qt Network), opened at their first use so that the start does not map it.
// The build puts them beside the program, the installation in its module folder, which is found relative
// to the program's folder (the launcher's, whatever prefix it was installed under). Each exports one
// factory function, and needs none of the program's symbols. Each file is checked before it is loaded, as
// the launcher checks the program's own (ModuleFileLoader): one that is cut short or damaged is refused,
// never mapped.

// The function `factoryName` of the module file at `path`; null when the file is not there, is refused or
// has no such function, and `error` then says why, naming the file.
void* open(const std::string& path, const char* factoryName, std::string& error);

// The function `factoryName` of the first module file that is there: `preferredPath` (unless empty), then
// `fileName` in the program's folder, then in the installed module folder relative to it; a file that is
// there but refused is not passed over for the next. Null when none is there, or the one there is refused
// or has no such function, and `error` then says why, naming the files.
void* find(const std::string& preferredPath, const char* fileName, const char* factoryName, std::string& error);

}  // namespace nimbrel::ModuleFactory
