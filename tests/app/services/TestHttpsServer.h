#pragma once

#include <map>
#include <memory>
#include <string>

#include <QByteArray>
#include <QSslCertificate>
#include <QSslServer>

#include "tests/support/ScratchFolder.h"

namespace nimbrel {

// An HTTPS server on 127.0.0.1 for one test, with a certificate for that address made by openssl for
// the test. Each path answers its raw HTTP response; a path without one is a stalled server that
// accepts the request and never answers.
class TestHttpsServer {
public:
    // False (with `failure` saying why) when the certificate cannot be made or the port not opened.
    bool start(std::string& failure);

    // "https://127.0.0.1:<port>" and `path`.
    QString url(const std::string& path) const;
    const QSslCertificate& certificate() const { return certificate_; }
    // This server's certificate in PEM, to trust as the only one.
    QByteArray trustedCertificates() const { return certificate_.toPem(); }

    std::map<std::string, QByteArray> responses;

private:
    void answer(QSslSocket* socket);

    testing_support::ScratchFolder folder_;
    QSslCertificate certificate_;
    std::unique_ptr<QSslServer> server_;
};

// A raw response: the status line, "Content-Length" (unless `withLength` is false: the body then runs
// to the connection's close), a "Location" when given, and the body.
QByteArray httpResponse(int status, const QByteArray& body, bool withLength = true, const QString& location = {});

}  // namespace nimbrel
