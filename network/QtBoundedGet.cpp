/*
 * Runs one GET limited in size and time, and hands its body or its first failure to a completion.
 * A heap object is tied to the reply, the deadline and the stop token; whichever of them ends the
 * download does so through complete, where completed_ lets one result through. Along the way the
 * reply's signals fill body_ and set headJudged_, which onFinished reads to tell an answer that
 * was never judged from one that broke later.
 */
#include "network/QtBoundedGet.h"

#include <utility>

#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace nimbrel {

namespace {

// Redirect answers are the redirect judge's; the head of every other answer is the request's to judge.
bool isRedirectStatus(int status) {
    return status >= 300 && status < 400;
}

// A GET that keeps and sends nothing of earlier ones, and hands every redirect to the download to judge
// (it emits `redirectAllowed()` for the hops it follows).
QNetworkRequest untrustedGetRequest(const BoundedGetRequest& bounded) {
    QNetworkRequest request(bounded.url);
    request.setRawHeader("Accept", bounded.accept);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    if (bounded.stallTimeout) {
        request.setTransferTimeout(static_cast<int>(bounded.stallTimeout->count()));
    }
    // Making any TLS configuration loads the TLS library: only for certificates of the request's own.
    if (bounded.trustedCertificates) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Replaces the default authorities rather than adding to them, so only the request's own
        // are accepted.
        configuration.setCaCertificates(QSslCertificate::fromData(*bounded.trustedCertificates, QSsl::Pem));
        request.setSslConfiguration(configuration);
    }
    return request;
}

}  // namespace

void QtBoundedGet::start(QNetworkAccessManager& network, BoundedGetRequest request, const std::stop_token& token,
                         BoundedDownloader::Completion completion) {
    // A token stopped beforehand completes at once, inside this call and with no request sent.
    if (token.stop_requested()) {
        completion(BoundedGetFailure::cancelled);
        return;
    }
    (new QtBoundedGet(std::move(request), std::move(completion)))->begin(network, token);
}

QtBoundedGet::QtBoundedGet(BoundedGetRequest request, BoundedDownloader::Completion completion)
    : request_(std::move(request)), completion_(std::move(completion)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { complete(BoundedGetFailure::timedOut); });
}

void QtBoundedGet::begin(QNetworkAccessManager& network, const std::stop_token& token) {
    reply_ = network.get(untrustedGetRequest(request_));
    connect(reply_, &QNetworkReply::redirected, this, &QtBoundedGet::onRedirected);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &QtBoundedGet::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &QtBoundedGet::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &QtBoundedGet::onFinished);
    deadline_.start(request_.deadline);
    // The callback runs on the thread that requests the stop, which must be this object's own,
    // because complete touches the timer and the reply. If the stop has already been requested, it
    // runs right here.
    cancellation_.emplace(token, std::function<void()>([this] { complete(BoundedGetFailure::cancelled); }));
}

void QtBoundedGet::onRedirected(const QUrl& target) {
    if (completed_) {
        return;
    }
    // Resolving makes a relative target such as /next absolute before it is judged.
    if (request_.followsRedirect(reply_->url().resolved(target))) {
        Q_EMIT reply_->redirectAllowed();
    } else {
        complete(BoundedGetFailure::refusedRedirect);
    }
}

void QtBoundedGet::onMetaData() {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Metadata can change more than once, but the head is judged once, and not for 300 to 399. A
    // redirect that is still the last answer at the end can thus give noFinalAnswer.
    if (completed_ || headJudged_ || !status.isValid() || isRedirectStatus(status.toInt())) {
        return;
    }
    headJudged_ = true;
    const BoundedGetHead head{
        .status = status.toInt(),
        .url = reply_->url(),
        .contentLength = reply_->hasRawHeader("Content-Length")
                             ? std::optional<QByteArray>(reply_->rawHeader("Content-Length"))
                             : std::nullopt,
        .contentType = reply_->rawHeader("Content-Type"),
    };
    if (!request_.acceptsHead(head)) {
        complete(BoundedGetFailure::refusedHead);
        return;
    }
    bool announced = false;
    const qint64 length = head.contentLength.value_or(QByteArray()).trimmed().toLongLong(&announced);
    // Only a hint for memory: a missing or unreadable length, or one above the limit, reserves
    // nothing, so a server's claim cannot make the program allocate beyond the limit.
    if (announced && length > 0 && length <= request_.maximumBodyBytes) {
        body_.reserve(length);
    }
}

void QtBoundedGet::onReadyRead() {
    if (completed_) {
        return;
    }
    // With a limit of 1000 and 900 bytes held, 100 waiting bytes pass and 101 fail. Checked before
    // reading, so body_ never outgrows the limit.
    if (reply_->bytesAvailable() > request_.maximumBodyBytes - body_.size()) {
        complete(BoundedGetFailure::bodyTooLarge);
        return;
    }
    body_.append(reply_->readAll());
}

void QtBoundedGet::onFinished() {
    // The last head and bytes are judged before the error, so a refused 404 reports refusedHead
    // and not a failed transfer.
    onMetaData();
    onReadyRead();
    if (completed_) {
        return;
    }
    const QNetworkReply::NetworkError error = reply_->error();
    // complete disconnects the reply before aborting it, so its own abort does not arrive here as
    // a cancel.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        complete(BoundedGetFailure::timedOut);  // the longest wait for more data passed
    } else if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) {
        complete(BoundedGetFailure::transferFailed);  // below the HTTP errors: connection and TLS
    } else if (!headJudged_) {
        complete(BoundedGetFailure::noFinalAnswer);
    } else if (error != QNetworkReply::NoError) {
        complete(BoundedGetFailure::transferFailed);  // an answer it accepted, broken on the way
    } else {
        complete(std::move(body_));
    }
}

void QtBoundedGet::complete(BoundedGetResult result) {
    if (completed_) {
        return;
    }
    completed_ = true;
    deadline_.stop();
    if (reply_) {
        // Aborting emits finished at once, which would otherwise re-enter onFinished.
        reply_->disconnect(this);
        if (reply_->isRunning()) {
            reply_->abort();
        }
        reply_->deleteLater();
    }
    // The completion may end the waiting task; nothing of this object is touched after it.
    BoundedDownloader::Completion completion = std::move(completion_);
    // Deferred, because callers such as onFinished still read completed_ after this returns.
    deleteLater();
    completion(std::move(result));
}

}  // namespace nimbrel
