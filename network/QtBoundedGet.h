#pragma once

#include <functional>
#include <optional>
#include <stop_token>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "platform/network/NetworkDownloads.h"

namespace nimbrel {

// One BoundedGetRequest on the main thread, completed exactly once: with the whole body, or with the
// first failure found. The head is judged at the first answer that is no redirect, or at the end; a body
// is read no further than the limit; the deadline bounds the whole transfer, a stalled server included.
// The object deletes itself after its completion has run; the network access manager must outlive it.
class QtBoundedGet final : public QObject {
public:
    static void start(QNetworkAccessManager& network, BoundedGetRequest request, const std::stop_token& token,
                      BoundedDownloader::Completion completion);

private:
    QtBoundedGet(BoundedGetRequest request, BoundedDownloader::Completion completion);

    void begin(QNetworkAccessManager& network, const std::stop_token& token);
    void onRedirected(const QUrl& target);
    void onMetaData();
    void onReadyRead();
    void onFinished();
    // Ends the download with `result` unless it has ended; aborts the transfer.
    void complete(BoundedGetResult result);

    BoundedGetRequest request_;
    BoundedDownloader::Completion completion_;
    QNetworkReply* reply_ = nullptr;
    QTimer deadline_;
    QByteArray body_;
    bool headJudged_ = false;
    bool completed_ = false;
    std::optional<std::stop_callback<std::function<void()>>> cancellation_;
};

}  // namespace nimbrel
