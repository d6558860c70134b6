#include "app/services/BoundedArtworkDownload.h"

#include <QNetworkRequest>

#include "platform/network/UntrustedGetRequest.h"

namespace nimbrel {

namespace {

// Redirect answers are the redirect handler's to judge; every other status is judged here.
bool isRedirectStatus(int status) {
    return status >= 300 && status < 400;
}

}  // namespace

void BoundedArtworkDownload::start(QNetworkAccessManager& network, const QUrl& url,
                                   const ArtworkDownloadSettings& settings, const std::stop_token& token,
                                   Completion completion) {
    if (!settings.policy.permits(url)) {
        completion(ArtworkDownloadFailure::disallowedURL);
        return;
    }
    if (token.stop_requested()) {
        completion(ArtworkDownloadFailure::cancelled);
        return;
    }
    (new BoundedArtworkDownload(settings, std::move(completion)))->begin(network, url, token);
}

BoundedArtworkDownload::BoundedArtworkDownload(const ArtworkDownloadSettings& settings, Completion completion)
    : settings_(settings), completion_(std::move(completion)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { complete(ArtworkDownloadFailure::timedOut); });
}

void BoundedArtworkDownload::begin(QNetworkAccessManager& network, const QUrl& url, const std::stop_token& token) {
    reply_ = network.get(untrustedGetRequest(url, "image/*", settings_.sslConfiguration));
    connect(reply_, &QNetworkReply::redirected, this, &BoundedArtworkDownload::onRedirected);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &BoundedArtworkDownload::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &BoundedArtworkDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &BoundedArtworkDownload::onFinished);
    deadline_.start(settings_.timeout);
    cancellation_.emplace(token, std::function<void()>([this] { complete(ArtworkDownloadFailure::cancelled); }));
}

void BoundedArtworkDownload::onRedirected(const QUrl& target) {
    if (completed_) {
        return;
    }
    if (settings_.policy.permits(reply_->url().resolved(target))) {
        Q_EMIT reply_->redirectAllowed();
    } else {
        complete(ArtworkDownloadFailure::disallowedRedirect);
    }
}

void BoundedArtworkDownload::onMetaData() {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (completed_ || !status.isValid() || isRedirectStatus(status.toInt())) {
        return;
    }
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    const qint64 announced = length.isValid() ? length.toLongLong() : -1;
    if (status.toInt() != 200 || !settings_.policy.permits(reply_->url()) || announced > settings_.maximumByteCount) {
        complete(ArtworkDownloadFailure::invalidResponse);
        return;
    }
    if (announced > 0) {
        buffer_.reserve(announced);
    }
}

void BoundedArtworkDownload::onReadyRead() {
    if (completed_) {
        return;
    }
    if (reply_->bytesAvailable() > settings_.maximumByteCount - buffer_.size()) {
        complete(ArtworkDownloadFailure::responseTooLarge);
        return;
    }
    buffer_.append(reply_->readAll());
}

void BoundedArtworkDownload::onFinished() {
    if (completed_) {
        return;
    }
    onReadyRead();
    if (completed_) {
        return;
    }
    const QNetworkReply::NetworkError error = reply_->error();
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        complete(ArtworkDownloadFailure::timedOut);
    } else if (error != QNetworkReply::NoError &&
               error < QNetworkReply::ContentAccessDenied) {  // below the HTTP errors: connection and TLS
        complete(ArtworkDownloadFailure::networkFailed);
    } else if (status != 200 || !settings_.policy.permits(reply_->url())) {
        complete(ArtworkDownloadFailure::invalidResponse);
    } else if (error != QNetworkReply::NoError) {
        complete(ArtworkDownloadFailure::networkFailed);
    } else {
        complete(std::move(buffer_));
    }
}

void BoundedArtworkDownload::complete(ArtworkDownloadResult result) {
    if (completed_) {
        return;
    }
    completed_ = true;
    deadline_.stop();
    if (reply_) {
        reply_->disconnect(this);
        if (reply_->isRunning()) {
            reply_->abort();
        }
        reply_->deleteLater();
    }
    // The completion may end the waiting task; nothing of this object is touched after it.
    Completion completion = std::move(completion_);
    deleteLater();
    completion(std::move(result));
}

}  // namespace nimbrel
