/*
 * Speaks just enough of the D-Bus protocol to let clients in and then drop them. One thread polls
 * a stop event, the listening socket and every client; received bytes gather per client and go
 * through serveReceived(), first as authentication lines, then as binary messages. Its verdict
 * decides whether serve() keeps or closes the connection. The clients belong to that thread alone,
 * and the count of closed connections is atomic because the test reads it from outside.
 */
#include "tests/support/VanishingBusServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tests/support/ListeningUnixSocket.h"

namespace nimbrel::testing_support {

namespace {

// What the server keeps of a client's bytes at most: far more than an authentication line or a request of the
// clients under test.
constexpr std::size_t bufferLimit = 64 * 1024;

// The fixed part of a message's header: byte order, type, flags, version, body length, serial, the length of the
// header fields.
constexpr std::size_t fixedHeader = 16;
constexpr std::uint8_t methodReturn = 2;
constexpr std::uint8_t noReplyExpected = 0x1;

// Rounds up to the next multiple: aligned(79, 8) is 86 / 8 * 8 = 80, while 80 stays 80.
std::size_t aligned(std::size_t size, std::size_t alignment) {
    return (size + alignment - 1) / alignment * alignment;
}

std::uint32_t read32(const std::string& bytes, std::size_t at, bool littleEndian) {
    const auto byte = [&](std::size_t i) {
        // The step through unsigned char keeps bytes from 0x80 up from being sign-extended into
        // the higher bits.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return littleEndian ? byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24
                        : byte(3) | byte(2) << 8 | byte(1) << 16 | byte(0) << 24;
}

// Little-endian message writing.
void pad(std::string& message, std::size_t alignment) {
    // Padding counts from the start of this string. Fields built in a string of their own still
    // line up, because they are placed at offset 16, a multiple of 8.
    message.resize(aligned(message.size(), alignment), '\0');
}
void append32(std::string& message, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        message.push_back(static_cast<char>((value >> shift) & 0xff));
}
void appendString(std::string& message, const std::string& text) {
    pad(message, 4);
    // The length leaves out the closing zero byte: ":1.1" gives 4, then four characters and the
    // zero, 9 bytes in all.
    append32(message, static_cast<std::uint32_t>(text.size()));
    message += text;
    message.push_back('\0');
}
void appendField(std::string& fields, std::uint8_t code, char signature) {
    pad(fields, 8);
    fields.push_back(static_cast<char>(code));
    // The value's type as a signature: length 1, the type letter, a zero byte. With the code that
    // makes 4 bytes, so a 32-bit value can follow directly.
    fields += std::string{'\1', signature, '\0'};
}

// The answer to the Hello of serial `serial`: the connection's unique name.
std::string helloReply(std::uint32_t serial, const std::string& name) {
    std::string fields;
    appendField(fields, 5, 'u');  // reply serial
    pad(fields, 4);
    append32(fields, serial);
    appendField(fields, 6, 's');  // destination
    appendString(fields, name);
    appendField(fields, 7, 's');  // sender
    appendString(fields, "org.freedesktop.DBus");
    appendField(fields, 8, 'g');  // signature
    // A signature has a one-byte length and no alignment, so appendString() does not fit here.
    fields += std::string{'\1', 's', '\0'};
    std::string body;
    appendString(body, name);

    std::string message{'l', static_cast<char>(methodReturn), '\0', '\1'};
    append32(message, static_cast<std::uint32_t>(body.size()));
    // The reply's own serial, which must not be zero.
    append32(message, 1);
    append32(message, static_cast<std::uint32_t>(fields.size()));
    message += fields;
    // The padding after the fields is not part of their stated length. For the name ":1.1" the
    // fields take 63 bytes, so the header ends at 79, is padded to 80, and the 9-byte body brings
    // the message to 89.
    pad(message, 8);
    return message + body;
}

bool sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished
        // client into an error instead of a SIGPIPE that would end the test program.
        const ssize_t written = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

// Does not own its socket: copies and moves share the descriptor, and serve() closes it.
struct Client {
    int socket;
    // Its place in the order of connections, which names it on the bus.
    int number;
    // Bytes not yet consumed; an unfinished line or message waits here for the next read.
    std::string received;
    bool authenticated = false;
    bool greeted = false;
};

// What a client's authentication line is answered with.
std::string authenticationAnswer(const std::string& line) {
    if (line == "AUTH") return "REJECTED EXTERNAL\r\n";
    // Whatever identity follows is accepted. The bare "AUTH" is matched before this and gets the
    // list of mechanisms.
    if (line.rfind("AUTH EXTERNAL", 0) == 0) return "OK 0123456789abcdef0123456789abcdef\r\n";
    if (line == "NEGOTIATE_UNIX_FD") return "AGREE_UNIX_FD\r\n";
    return "ERROR\r\n";
}

enum class Served { open, closedAtRequest, failed };

// Serves what the client sent so far.
Served serveReceived(Client& client) {
    while (!client.authenticated) {
        // Clients send a single zero byte ahead of their first line, which would otherwise spoil
        // the comparison.
        if (!client.received.empty() && client.received.front() == '\0') client.received.erase(0, 1);
        const std::size_t end = client.received.find("\r\n");
        if (end == std::string::npos) return Served::open;
        const std::string line = client.received.substr(0, end);
        client.received.erase(0, end + 2);
        if (line == "BEGIN") {
            client.authenticated = true;
        } else if (!sendAll(client.socket, authenticationAnswer(line))) {
            return Served::failed;
        }
    }
    // Messages that arrived in the same read as BEGIN are still in the buffer and are handled at
    // once.
    while (client.received.size() >= fixedHeader) {
        const bool littleEndian = client.received[0] == 'l';
        const std::size_t fieldsEnd = fixedHeader + read32(client.received, 12, littleEndian);
        const std::size_t size = aligned(fieldsEnd, 8) + read32(client.received, 4, littleEndian);
        // Tested before waiting for the rest, since serve() never lets the buffer grow past the
        // limit and such a message could never become complete.
        if (size > bufferLimit) return Served::failed;
        if (client.received.size() < size) return Served::open;
        const bool awaitsAnswer = (static_cast<std::uint8_t>(client.received[2]) & noReplyExpected) == 0;
        const std::uint32_t serial = read32(client.received, 8, littleEndian);
        client.received.erase(0, size);
        // The first message is taken to be the Hello without looking at its name.
        if (!client.greeted) {
            client.greeted = true;
            if (!sendAll(client.socket, helloReply(serial, ":1." + std::to_string(client.number))))
                return Served::failed;
        } else if (awaitsAnswer) {
            return Served::closedAtRequest;
        }
    }
    return Served::open;
}

}  // namespace

VanishingBusServer::VanishingBusServer()
    : socket_(listeningUnixSocket((folder_ / "bus").string())), stop_(::eventfd(0, EFD_CLOEXEC)) {
    if (stop_ < 0) {
        ::close(socket_);
        // The destructor does not run when a constructor throws, so the socket is closed by hand
        // just before.
        throw std::runtime_error("the vanishing bus could not be made");
    }
    // Started last, when both descriptors that serve() polls are valid.
    thread_ = std::thread([this] { serve(); });
}

VanishingBusServer::~VanishingBusServer() {
    const std::uint64_t one = 1;
    // Makes the stop event readable, which wakes the endless poll. The descriptors are closed only
    // after the join, so the loop never polls a closed one.
    [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
    thread_.join();
    ::close(stop_);
    ::close(socket_);
}

void VanishingBusServer::serve() {
    std::vector<Client> clients;
    int accepted = 0;
    for (;;) {
        // Rebuilt each round with two fixed entries in front, so clients[i] belongs to waits[i +
        // 2].
        std::vector<pollfd> waits{{.fd = stop_, .events = POLLIN, .revents = 0},
                                  {.fd = socket_, .events = POLLIN, .revents = 0}};
        for (const Client& client : clients)
            waits.push_back({.fd = client.socket, .events = POLLIN, .revents = 0});
        if (::poll(waits.data(), waits.size(), -1) < 0) {
            // Anything but an interruption would fail again at once.
            if (errno == EINTR) continue;
            break;
        }
        if (waits[0].revents != 0) break;
        if (waits[1].revents != 0) {
            const int socket = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
            // Numbers start at 1 and are not reused, so the first client is ":1.1".
            if (socket >= 0) clients.push_back({.socket = socket, .number = ++accepted, .received = {}});
        }
        std::vector<Client> open;
        // With two clients polled and a third just accepted, waits holds 4 entries and clients 3:
        // this loop serves 0 and 1, and the one below carries 2 over.
        for (std::size_t i = 0; i < waits.size() - 2 && i < clients.size(); ++i) {
            Client& client = clients[i];
            Served served = Served::open;
            if (waits[i + 2].revents != 0) {
                char bytes[4096];
                const ssize_t read = ::recv(client.socket, bytes, sizeof bytes, 0);
                // Zero means the client hung up, a negative result an error; either drops the
                // client without counting it.
                if (read <= 0 || client.received.size() + static_cast<std::size_t>(read) > bufferLimit) {
                    served = Served::failed;
                } else {
                    client.received.append(bytes, static_cast<std::size_t>(read));
                    served = serveReceived(client);
                }
            }
            // Counted before the socket is closed, so a test that notices the closure finds it in
            // the count.
            if (served == Served::closedAtRequest) ++closed_;
            if (served == Served::open) {
                open.push_back(std::move(client));
            } else {
                ::close(client.socket);
            }
        }
        // A client accepted in this round is not among the waits yet.
        for (std::size_t i = waits.size() - 2; i < clients.size(); ++i)
            open.push_back(std::move(clients[i]));
        clients = std::move(open);
    }
    for (const Client& client : clients)
        ::close(client.socket);
}

}  // namespace nimbrel::testing_support
