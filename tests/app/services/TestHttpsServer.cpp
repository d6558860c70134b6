/*
 * Makes a throwaway certificate with the openssl program, then serves canned responses over TLS on
 * a free loopback port. The start call comes first, since url and the connection handlers use the
 * server it creates. Each accepted socket gathers its request up to the blank line that ends the
 * headers, and its path is then looked up in the responses. This runs through Qt signals, so the
 * thread's event loop has to turn for a client to be answered.
 */
#include "tests/app/services/TestHttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

#include "tests/support/ConditionWait.h"

namespace nimbrel {

bool TestHttpsServer::start(std::string& failure) {
    const QString key = QString::fromStdString((folder_ / "key.pem").string());
    const QString certificate = QString::fromStdString((folder_ / "cert.pem").string());
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                              "-keyout", key, "-out", certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"});
    // The wait also fails when the program could not be started, so a machine without openssl ends
    // here.
    if (!openssl.waitForFinished(testing_support::conditionDeadlineMs) || openssl.exitCode() != 0) {
        failure = "openssl could not make a certificate: " + openssl.readAllStandardError().toStdString();
        return false;
    }
    QFile keyFile(key);
    QFile certificateFile(certificate);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) {
        failure = "the certificate files cannot be read";
        return false;
    }
    certificate_ = QSslCertificate(certificateFile.readAll());
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate_);
    // The algorithm has to match the ec key requested from openssl above, or the key would not
    // load.
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    server_ = std::make_unique<QSslServer>();
    server_->setSslConfiguration(configuration);
    QObject::connect(server_.get(), &QSslServer::pendingConnectionAvailable, [this] {
        // One signal may stand for several queued connections, so the loop takes them until none
        // is left.
        while (auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection())) {
            socket->setParent(server_.get());
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    });
    if (!server_->listen(QHostAddress::LocalHost)) {
        failure = "the port cannot be opened: " + server_->errorString().toStdString();
        return false;
    }
    return true;
}

QString TestHttpsServer::url(const std::string& path) const {
    return QStringLiteral("https://127.0.0.1:%1").arg(server_->serverPort()) + QString::fromStdString(path);
}

void TestHttpsServer::answer(QSslSocket* socket) {
    // Headers can arrive in pieces. The bytes read so far live in a property of the socket, which
    // keeps the requests of parallel connections apart.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n")) {
        return;
    }
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    // The second word is the request target, "/feed" in "GET /feed HTTP/1.1"; a line without one
    // gives an empty key instead of an out-of-range access.
    const auto response = responses.find(requestLine.value(1).toStdString());
    if (response == responses.end()) {
        return;
    }
    socket->write(response->second);
    // Pending writes are sent before the connection closes, and the close is what ends a body sent
    // without a length.
    socket->disconnectFromHost();
}

QByteArray httpResponse(int status, const QByteArray& body, bool withLength, const QString& location) {
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nConnection: close\r\n";
    if (withLength) {
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    if (!location.isEmpty()) {
        response += "Location: " + location.toUtf8() + "\r\n";
    }
    return response + "\r\n" + body;
}

}  // namespace nimbrel
