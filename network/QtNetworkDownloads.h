#pragma once

#include "platform/network/NetworkDownloads.h"

namespace nimbrel {

// The module's downloads, on Qt Network: each downloader has a network access manager of its own.
class QtNetworkDownloads final : public NetworkDownloads {
public:
    std::unique_ptr<BoundedDownloader> makeDownloader() override;
};

}  // namespace nimbrel

// The module's factory: the one set of downloads, made at the first call.
extern "C" nimbrel::NetworkDownloads* nimbrel_network_downloads();
