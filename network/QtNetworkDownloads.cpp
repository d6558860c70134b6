#include "network/QtNetworkDownloads.h"

#include <QNetworkAccessManager>

#include "network/QtBoundedGet.h"

namespace nimbrel {

namespace {

// Keeps no cache: a network access manager has none unless it is given one.
class QtBoundedDownloader final : public BoundedDownloader {
public:
    void get(BoundedGetRequest request, const std::stop_token& token, Completion completion) override {
        QtBoundedGet::start(network_, std::move(request), token, std::move(completion));
    }

private:
    QNetworkAccessManager network_;
};

}  // namespace

std::unique_ptr<BoundedDownloader> QtNetworkDownloads::makeDownloader() {
    return std::make_unique<QtBoundedDownloader>();
}

}  // namespace nimbrel

nimbrel::NetworkDownloads* nimbrel_network_downloads() {
    static nimbrel::QtNetworkDownloads downloads;
    return &downloads;
}
