/*
 * Serves one iCalendar text over plain HTTP, driven by Qt's signals. The bytes of each connection
 * gather in a property of its socket until the request is whole; then it is answered at once, or
 * kept in `waiting_` while the server is held. An answer carries the file as it is when sent, so
 * `setEvents` during a hold changes what held requests get.
 */
#include "tests/app/platform/eds/WebCalendarServer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <QObject>

namespace nimbrel::testing_support {

WebCalendarServer::WebCalendarServer() : server_(std::make_unique<QTcpServer>()) {
    // No port is given, so the system picks a free one; the address can only be put together after
    // this.
    if (!server_->listen(QHostAddress::LocalHost)) {
        throw std::runtime_error("the calendar's port cannot be opened: " + server_->errorString().toStdString());
    }
    url_ = "http://127.0.0.1:" + std::to_string(server_->serverPort()) + "/calendar.ics";
    setEvents({});
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(server_.get());
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        }
    });
}

WebCalendarServer::~WebCalendarServer() = default;

void WebCalendarServer::setEvents(const std::vector<std::string>& events) {
    file_ = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nimbrel tests//EN\r\n";
    for (const std::string& event : events) {
        file_ += QByteArray::fromStdString(event);
    }
    file_ += "END:VCALENDAR\r\n";
}

void WebCalendarServer::letGo() {
    held_ = false;
    // The list is emptied before the first answer, so it does not change while it is walked.
    for (QTcpSocket* socket : std::exchange(waiting_, {})) {
        answer(socket);
    }
}

// The server and its connections go: the port refuses connections from now on.
void WebCalendarServer::close() {
    // These are plain pointers to sockets that the server owns and deletes, so they go first.
    waiting_.clear();
    server_.reset();
}

// A request is whole at its empty line; its method and path are not looked at.
void WebCalendarServer::read(QTcpSocket* socket) {
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // The gathered text keeps its empty line, so bytes that arrive later would have the same
    // request queued or answered again.
    const bool taken = socket->property("answered").toBool() ||
                       std::find(waiting_.begin(), waiting_.end(), socket) != waiting_.end();
    if (taken || !request.contains("\r\n\r\n")) return;
    if (held_) {
        waiting_.push_back(socket);
        return;
    }
    answer(socket);
}

void WebCalendarServer::answer(QTcpSocket* socket) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(file_.size()) + "\r\n\r\n" + file_);
    // Qt sends what is still to be written before it closes the connection.
    socket->disconnectFromHost();
    socket->setProperty("answered", true);
    ++answered_;
}

}  // namespace nimbrel::testing_support
