#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <QTcpServer>
#include <QTcpSocket>

namespace nimbrel::testing_support {

// A calendar on the web for one test: an HTTP server on 127.0.0.1, served by the test's main loop, that
// answers every request with its iCalendar file. While it is held, requests wait unanswered until it is
// let go; once closed, its port refuses connections.
class WebCalendarServer {
public:
    // Throws std::runtime_error when the port cannot be opened.
    WebCalendarServer();
    ~WebCalendarServer();
    WebCalendarServer(const WebCalendarServer&) = delete;
    WebCalendarServer& operator=(const WebCalendarServer&) = delete;

    // "http://127.0.0.1:<port>/calendar.ics".
    std::string url() const { return url_; }
    // The events (VEVENTs in iCalendar text) of the file from now on.
    void setEvents(const std::vector<std::string>& events);
    void hold() { held_ = true; }
    // Answers the requests held, and those that come.
    void letGo();
    void close();

    // The requests read and not answered.
    std::size_t heldRequests() const { return waiting_.size(); }
    std::size_t answeredRequests() const { return answered_; }

private:
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> server_;
    std::string url_;
    QByteArray file_;
    bool held_ = false;
    std::vector<QTcpSocket*> waiting_;
    std::size_t answered_ = 0;
};

}  // namespace nimbrel::testing_support
