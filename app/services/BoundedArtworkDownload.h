#pragma once

#include <functional>
#include <optional>
#include <stop_token>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "app/services/ArtworkDownloadResult.h"

namespace nimbrel {

// One cover-art GET on the main thread, completed exactly once: with the body, or with the first
// failure found. Only an allowed address is requested ("Accept: image/*", no cache, no cookies); each
// redirect is followed only when the policy permits its target; only status 200 from a permitted final
// address is accepted, an announced length over the cap is refused at once and a body is read no
// further than the cap; the time-out bounds the whole transfer, a stalled server included. A stop
// request on `token` (made on the main thread) aborts it with `cancelled`. The object deletes itself
// after its completion has run; the network access manager must outlive it.
class BoundedArtworkDownload final : public QObject {
public:
    using Completion = std::function<void(ArtworkDownloadResult)>;

    static void start(QNetworkAccessManager& network, const QUrl& url, const ArtworkDownloadSettings& settings,
                      const std::stop_token& token, Completion completion);

private:
    BoundedArtworkDownload(const ArtworkDownloadSettings& settings, Completion completion);

    void begin(QNetworkAccessManager& network, const QUrl& url, const std::stop_token& token);
    void onRedirected(const QUrl& target);
    void onMetaData();
    void onReadyRead();
    void onFinished();
    // Ends the download with `result` unless it has ended; aborts the transfer.
    void complete(ArtworkDownloadResult result);

    ArtworkDownloadSettings settings_;
    Completion completion_;
    QNetworkReply* reply_ = nullptr;
    QTimer deadline_;
    QByteArray buffer_;
    bool completed_ = false;
    std::optional<std::stop_callback<std::function<void()>>> cancellation_;
};

}  // namespace nimbrel
