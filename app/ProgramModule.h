#pragma once

// The program's module: the program itself, with every library it needs, in a shared object that the
// launcher (app/ProgramLauncher.cpp, the process's entry) opens once it holds the quit signals back, and
// whose entry it runs with the process's arguments.
namespace nimbrel::ProgramModule {

inline constexpr const char* fileName = "nimbrel-program.so";
inline constexpr const char* entryName = "nimbrelProgramMain";
using Entry = int (*)(int argc, char* argv[]);

}  // namespace nimbrel::ProgramModule
