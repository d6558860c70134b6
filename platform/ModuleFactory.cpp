#include "platform/ModuleFactory.h"

#include <optional>
#include <vector>

#include <QCoreApplication>

#include "platform/LoadedLibrary.h"

namespace nimbrel::ModuleFactory {

void* open(const std::string& path, const char* factoryName, std::string& error) {
    const std::optional<LoadedLibrary> library = LoadedLibrary::open({path.c_str()}, error);
    if (!library) return nullptr;
    void* const factory = library->resolve<void>(factoryName);
    if (factory == nullptr) error = path + " has no " + factoryName;
    return factory;
}

void* find(const std::string& preferredPath, const char* fileName, const char* factoryName, std::string& errors) {
    std::vector<std::string> paths;
    if (!preferredPath.empty()) paths.push_back(preferredPath);
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    paths.push_back(programFolder + "/" + fileName);
    paths.push_back(programFolder + "/" NIMBREL_MODULE_DIR_FROM_LAUNCHER "/" + fileName);
    errors.clear();
    for (const std::string& path : paths) {
        std::string error;
        if (void* const factory = open(path, factoryName, error)) return factory;
        errors += (errors.empty() ? "" : "; ") + error;
    }
    return nullptr;
}

}  // namespace nimbrel::ModuleFactory
