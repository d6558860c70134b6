#pragma once

#include <memory>

#include <QNetworkAccessManager>

namespace nimbrel {

// A network access manager made the first time it is asked for: making one sets up its backends and
// proxy settings, which a program that may never download pays for at start otherwise. Main thread only.
class NetworkAccessOnDemand {
public:
    QNetworkAccessManager& manager() {
        if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
        return *manager_;
    }

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace nimbrel
