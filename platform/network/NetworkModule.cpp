/*
 * Opens the network module through its factory once and hands out the object that factory makes.
 * Since the first result is kept, a path preferred after the first `downloads` call is stored but
 * changes nothing.
 */
#include "platform/network/NetworkModule.h"

#include "platform/AppLogger.h"
#include "platform/ModuleFactory.h"

namespace nimbrel {

namespace {

std::string& preferredNetworkModule() {
    static std::string path;
    return path;
}

}  // namespace

NetworkDownloads* NetworkModule::downloads() {
    // The static is initialised once, so a null from a failed opening is kept too and no later
    // call tries again.
    static NetworkDownloads* const opened = [] {
        std::string errors;
        auto* const factory = reinterpret_cast<NetworkDownloadsFactory*>(
            ModuleFactory::find(preferredNetworkModule(), fileName, networkDownloadsFactoryName, errors));
        if (factory == nullptr) {
            AppLogger::services().error(QStringLiteral("network module not usable (%1); nothing is downloaded")
                                            .arg(QString::fromStdString(errors)));
            return static_cast<NetworkDownloads*>(nullptr);
        }
        return factory();
    }();
    return opened;
}

void NetworkModule::preferPath(std::string path) {
    preferredNetworkModule() = std::move(path);
}

}  // namespace nimbrel
