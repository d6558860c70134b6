#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/ScratchFolder.h"

namespace nimbrel::testing_support {

// A bus daemon that is gone as soon as a client's connection is made: on a unix socket of the test's own, served
// on a thread of its own, it lets each connection in (the external authentication) and answers its Hello, and
// closes the connection at the first request after that which awaits an answer. A client that says Hello and
// no more (a check that the bus answers) finds the bus there; one that goes on to ask the bus anything finds it
// gone. Requests sent without awaiting an answer (match rules) are taken and left unanswered. Closed with the
// object.
class VanishingBusServer {
public:
    // Throws std::runtime_error when the socket cannot be made.
    VanishingBusServer();
    ~VanishingBusServer();
    VanishingBusServer(const VanishingBusServer&) = delete;
    VanishingBusServer& operator=(const VanishingBusServer&) = delete;

    // The address as the bus's clients take it.
    std::string address() const { return "unix:path=" + (folder_ / "bus").string(); }
    // How many connections the server closed at a request.
    int closedConnections() const { return closed_.load(); }

private:
    void serve();

    ScratchFolder folder_;
    int socket_;
    int stop_;
    std::atomic<int> closed_{0};
    std::thread thread_;
};

}  // namespace nimbrel::testing_support
