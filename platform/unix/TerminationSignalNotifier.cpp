#include "platform/unix/TerminationSignalNotifier.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace nimbrel {

namespace {

constexpr std::array handledSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The write end, read by the signal handler: a plain int written before the handlers are installed.
volatile std::sig_atomic_t writeEnd = -1;
int readEnd = -1;
// An event counter the handler adds one to at each request; made once, before the handlers.
volatile std::sig_atomic_t notice = -1;

// Each request is two bytes: the signal's number, and whether the process sent it to itself.
extern "C" void forwardSignal(int signalNumber, siginfo_t* info, void*) {
    const int savedErrno = errno;
    // Sent by a process (not the kernel), and that process is this one.
    const bool fromWithin = info != nullptr && info->si_code <= 0 && info->si_pid == ::getpid();
    const std::array<unsigned char, 2> request{static_cast<unsigned char>(signalNumber),
                                               static_cast<unsigned char>(fromWithin ? 1 : 0)};
    // A full pipe drops the request (a write this short is whole or nothing); the requests already waiting
    // deliver it anyway.
    [[maybe_unused]] const auto written = ::write(writeEnd, request.data(), request.size());
    // A counter at its greatest refuses the addition, and stays readable.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto noticed = ::write(notice, &one, sizeof one);
    errno = savedErrno;
}

void setDisposition(int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

void forwardRequests(int signalNumber) {
    struct sigaction action {};
    action.sa_sigaction = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void TerminationSignalNotifier::catchRequests() {
    if (readEnd >= 0) {
        return;
    }
    if (notice < 0) {
        const int counter = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (counter < 0) {
            throw std::system_error(errno, std::generic_category(), "cannot create the signal notice");
        }
        notice = counter;
    }
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot create the signal pipe");
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    sigset_t held;
    sigemptyset(&held);
    for (const int signalNumber : handledSignals) {
        forwardRequests(signalNumber);
        sigaddset(&held, signalNumber);
    }
    setDisposition(SIGPIPE, SIG_IGN);
    // Held back by the launcher until now: one that came meanwhile reaches its handler here.
    pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

int TerminationSignalNotifier::requestNotice() {
    return notice;
}

TerminationSignalNotifier::TerminationSignalNotifier(QObject* parent) : QObject(parent) {
    catchRequests();
    // Bytes already waiting in the pipe make the notifier fire as soon as the event loop runs.
    notifier_ = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignalNotifier::drain);
}

TerminationSignalNotifier::~TerminationSignalNotifier() {
    // The program is on its way out: a late request changes nothing and must not kill it mid-teardown.
    for (const int signalNumber : handledSignals) {
        setDisposition(signalNumber, SIG_IGN);
    }
    delete notifier_;
    const int end = writeEnd;
    writeEnd = -1;
    ::close(end);
    ::close(readEnd);
    readEnd = -1;
}

void TerminationSignalNotifier::drain() {
    std::array<unsigned char, 2> request{};
    while (::read(readEnd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        Q_EMIT terminationRequested(request[0], request[1] != 0);
    }
}

}  // namespace nimbrel
