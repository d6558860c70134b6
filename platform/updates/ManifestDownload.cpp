#include "platform/updates/ManifestDownload.h"

#include <algorithm>

#include <QNetworkRequest>

#include "core/updates/ReleaseManifest.h"
#include "platform/network/UntrustedGetRequest.h"

namespace nimbrel {

namespace {

constexpr std::chrono::milliseconds longestTransfer{20'000};
constexpr qint64 maximumBodySize = static_cast<qint64>(maximumManifestBytes);

bool isRedirect(int status) {
    return status >= 300 && status < 400;
}

// A "Content-Length" the manifest may carry: trimmed, decimal digits only, 0 to the body limit.
bool isAcceptableLength(const QByteArray& header) {
    const QByteArray value = header.trimmed();
    if (value.isEmpty() || value.size() > 7 ||
        !std::ranges::all_of(value, [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return value.toLongLong() <= maximumBodySize;
}

bool isJSONType(const QByteArray& header) {
    const qsizetype parameters = header.indexOf(';');
    return header.left(parameters < 0 ? header.size() : parameters).trimmed().toLower() == "application/json";
}

}  // namespace

NetworkReleaseManifestClient::NetworkReleaseManifestClient(QUrl endpoint, ManifestDownloadSettings settings)
    : endpoint_(std::move(endpoint)), settings_(std::move(settings)) {}

void NetworkReleaseManifestClient::fetch(const std::stop_token& token, Completion completion) {
    ManifestDownload::start(network_.manager(), endpoint_, settings_, token, std::move(completion));
}

std::chrono::milliseconds ManifestDownloadSettings::transferBound() const {
    return resourceTimeout > std::chrono::milliseconds::zero() ? std::min(resourceTimeout, longestTransfer)
                                                               : longestTransfer;
}

void ManifestDownload::start(QNetworkAccessManager& network, const QUrl& endpoint,
                             const ManifestDownloadSettings& settings, const std::stop_token& token,
                             Completion completion) {
    if (!settings.addresses.permitsEndpoint(endpoint)) {
        completion(UpdateCheckFailure::insecureEndpoint);
        return;
    }
    if (token.stop_requested()) {
        completion(UpdateCheckFailure::unreachable);
        return;
    }
    (new ManifestDownload(endpoint, settings, std::move(completion)))->begin(network, token);
}

ManifestDownload::ManifestDownload(const QUrl& endpoint, const ManifestDownloadSettings& settings,
                                   Completion completion)
    : endpoint_(endpoint), settings_(settings), completion_(std::move(completion)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { complete(UpdateCheckFailure::unreachable); });
}

void ManifestDownload::begin(QNetworkAccessManager& network, const std::stop_token& token) {
    QNetworkRequest request = untrustedGetRequest(endpoint_, "application/json", settings_.sslConfiguration);
    request.setTransferTimeout(static_cast<int>(settings_.requestTimeout.count()));
    reply_ = network.get(request);
    connect(reply_, &QNetworkReply::redirected, this, &ManifestDownload::onRedirected);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &ManifestDownload::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &ManifestDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &ManifestDownload::onFinished);
    deadline_.start(settings_.transferBound());
    cancellation_.emplace(token, std::function<void()>([this] { complete(UpdateCheckFailure::unreachable); }));
}

void ManifestDownload::onRedirected(const QUrl& target) {
    if (completed_) return;
    if (settings_.addresses.permitsResponse(reply_->url().resolved(target), endpoint_)) {
        Q_EMIT reply_->redirectAllowed();
    } else {
        complete(UpdateCheckFailure::invalidResponse);
    }
}

std::optional<UpdateCheckFailure> ManifestDownload::judgeHead() const {
    if (!settings_.addresses.permitsResponse(reply_->url(), endpoint_)) return UpdateCheckFailure::invalidResponse;
    if (reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        return UpdateCheckFailure::serverUnavailable;
    }
    if (reply_->hasRawHeader("Content-Length") && !isAcceptableLength(reply_->rawHeader("Content-Length"))) {
        return UpdateCheckFailure::invalidResponse;
    }
    if (!isJSONType(reply_->rawHeader("Content-Type"))) return UpdateCheckFailure::invalidResponse;
    return std::nullopt;
}

void ManifestDownload::onMetaData() {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (completed_ || headJudged_ || !status.isValid() || isRedirect(status.toInt())) return;
    headJudged_ = true;
    if (const auto failure = judgeHead()) complete(*failure);
}

void ManifestDownload::onReadyRead() {
    if (completed_) return;
    if (reply_->bytesAvailable() > maximumBodySize - buffer_.size()) {
        complete(UpdateCheckFailure::invalidResponse);
        return;
    }
    buffer_.append(reply_->readAll());
}

void ManifestDownload::onFinished() {
    if (completed_) return;
    onMetaData();
    onReadyRead();
    if (completed_) return;
    const QNetworkReply::NetworkError error = reply_->error();
    if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) {
        // Below the HTTP errors: connection, TLS, time-out and the transfer's own abort.
        complete(UpdateCheckFailure::unreachable);
    } else if (!headJudged_) {
        complete(UpdateCheckFailure::invalidResponse);  // an answer that never had an HTTP head
    } else {
        complete(buffer_.toStdString());
    }
}

void ManifestDownload::complete(ManifestDownloadResult result) {
    if (completed_) return;
    completed_ = true;
    deadline_.stop();
    if (reply_) {
        reply_->disconnect(this);
        if (reply_->isRunning()) reply_->abort();
        reply_->deleteLater();
    }
    // The completion may end the waiting task; nothing of this object is touched after it.
    Completion completion = std::move(completion_);
    deleteLater();
    completion(std::move(result));
}

}  // namespace nimbrel
