/*
 * Looks up a factory function in one of the program's module files. open passes a single path and
 * find a list in order of preference; both go through factoryIn, which has the loader settle on
 * one file, asks it for the symbol, and otherwise words the failure by its cause.
 */
#include "platform/ModuleFactory.h"

#include <dlfcn.h>

#include <vector>

#include <QCoreApplication>

#include "platform/ModuleFileLoader.h"

namespace nimbrel::ModuleFactory {

namespace {

// Every symbol bound now; RTLD_NODELETE: a later dlclose by anyone (there is none here) could not unload it.
constexpr int loading = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;

void* factoryIn(const std::vector<std::string>& paths, const char* factoryName, std::string& error) {
    // Holds pointers into the strings of paths, which must stay unchanged while the loader uses
    // them.
    std::vector<const char*> places;
    for (const std::string& path : paths)
        places.push_back(path.c_str());
    const ModuleFileLoader::Result module = ModuleFileLoader::loadFirst(places.data(), places.size(), loading);
    error.clear();
    switch (module.outcome) {
    case ModuleFileLoader::Result::Outcome::loaded:
        // The handle is not kept: RTLD_NODELETE holds the module in the process, so the returned
        // address stays valid.
        if (void* const factory = dlsym(module.handle, factoryName)) return factory;
        error = std::string(module.path) + ": it has no " + factoryName;
        break;
    case ModuleFileLoader::Result::Outcome::refused:
        error = std::string(module.path) + ": " + module.reason;
        break;
    case ModuleFileLoader::Result::Outcome::absent:
        for (std::size_t index = 0; index < paths.size(); ++index) {
            // Three paths read "a, b and c do not exist", two read "a and b do not exist".
            error += (index == 0 ? "" : index + 1 == paths.size() ? " and " : ", ") + paths[index];
        }
        error += paths.size() == 1 ? " does not exist" : " do not exist";
        break;
    }
    return nullptr;
}

}  // namespace

void* open(const std::string& path, const char* factoryName, std::string& error) {
    return factoryIn({path}, factoryName, error);
}

void* find(const std::string& preferredPath, const char* fileName, const char* factoryName, std::string& errors) {
    std::vector<std::string> paths;
    if (!preferredPath.empty()) paths.push_back(preferredPath);
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    paths.push_back(programFolder + "/" + fileName);
    // The folder macro must be a string literal, since it is joined to its neighbours at compile
    // time.
    paths.push_back(programFolder + "/" NIMBREL_MODULE_DIR_FROM_LAUNCHER "/" + fileName);
    return factoryIn(paths, factoryName, errors);
}

}  // namespace nimbrel::ModuleFactory
