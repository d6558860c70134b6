/*
 * Follows the owner of the X clipboard on one thread and delivers what each new owner offers. The
 * thread connects, then sleeps in waitFor until an owner change sets ownerChanged_; read then asks
 * for the type names and, if the policy permits, for URLs and text through convert, which hands
 * large transfers to readIncrementally. Events are taken from the connection in waitFor alone, so
 * a change that arrives in the middle of a request is noted there and not lost. Apart from the
 * wake descriptor, through which the destructor asks for the end, the working state belongs to
 * that thread and needs no lock.
 */
#include "platform/shelf/X11ClipboardReader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include <xcb/xfixes.h>
#include <QString>
#include <QUrl>

#include "core/shelf/ClipboardCapturePolicy.h"
#include "platform/AppLogger.h"
#include "platform/clipboard/ClipboardWriter.h"
#include "platform/shelf/ClipboardMonitor.h"
#include "platform/x11/QtX11Connection.h"

namespace nimbrel {
namespace {

// The most type names one content may offer.
constexpr std::size_t maximumTargetCount = 1024;
// The atom names remembered before the memory is emptied.
constexpr std::size_t maximumRememberedAtomNames = 4096;

// Decoding and encoding again replaces malformed sequences with U+FFFD, so the text handed on is
// well-formed whatever bytes the owner sent.
std::string validUTF8(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

std::vector<std::string> uriListURLs(const std::string& list) {
    std::vector<std::string> urls;
    std::size_t start = 0;
    while (start < list.size() && urls.size() < ClipboardMonitor::maximumURLCount) {
        std::size_t end = list.find('\n', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        const QString line = QString::fromUtf8(list.data() + start, static_cast<qsizetype>(end - start)).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QUrl url(line);
        if (url.isValid()) {
            urls.push_back(url.toEncoded().toStdString());
        }
    }
    return urls;
}

}  // namespace

std::unique_ptr<X11ClipboardReader> X11ClipboardReader::start(std::string displayName,
                                                              std::chrono::milliseconds requestDeadline,
                                                              Delivery delivery) {
    // Non-blocking, and never read back: once written it stays readable, so a stop asked for
    // between two waits still ends the next one.
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        return nullptr;
    }
    try {
        // When the thread cannot be started the constructor throws and the destructor does not
        // run, so the descriptor is still this function's to close.
        return std::unique_ptr<X11ClipboardReader>(
            new X11ClipboardReader(std::move(displayName), wake, requestDeadline, std::move(delivery)));
    } catch (const std::system_error&) {
        ::close(wake);
        return nullptr;
    }
}

// The thread starts in the last initializer, and thread_ is the last member declared, so run finds
// the other members already built. A member added after thread_ would break that.
X11ClipboardReader::X11ClipboardReader(std::string displayName, int wakeDescriptor,
                                       std::chrono::milliseconds requestDeadline, Delivery delivery)
    : displayName_(std::move(displayName)),
      wakeDescriptor_(wakeDescriptor),
      requestDeadline_(requestDeadline),
      delivery_(std::move(delivery)),
      thread_([this] { run(); }) {}

// The order matters: wake the thread, join it, and only then close what it was using. The join
// also means that no delivery is running once the destructor returns, and it is harmless when run
// has already returned after a failed connect.
X11ClipboardReader::~X11ClipboardReader() {
    const std::uint64_t one = 1;
    while (::write(wakeDescriptor_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
    ::close(wakeDescriptor_);
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

bool X11ClipboardReader::connect() {
    // xcb_connect reports failure through an error state on the object it returns, which must
    // still be disconnected. Keeping it in the member before the check leaves that to the
    // destructor.
    connection_ = xcb_connect(displayName_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_) != 0) {
        return false;
    }
    // The extension data belongs to xcb's cache and must not be freed, unlike the replies. The
    // version query is required by XFixes before its other requests are used.
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    const X11Reply<xcb_xfixes_query_version_reply_t> version{
        fixes != nullptr && fixes->present != 0
            ? xcb_xfixes_query_version_reply(connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr)
            : nullptr};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    if (version == nullptr || screen == nullptr) {
        return false;
    }
    root_ = screen->root;
    atoms_ = {internX11Atom(connection_, "CLIPBOARD"),
              internX11Atom(connection_, "TARGETS"),
              internX11Atom(connection_, "INCR"),
              internX11Atom(connection_, "UTF8_STRING"),
              internX11Atom(connection_, "text/plain;charset=utf-8"),
              internX11Atom(connection_, "text/plain"),
              internX11Atom(connection_, "text/uri-list"),
              internX11Atom(connection_, "_NIMBREL_CLIPBOARD_HISTORY")};
    if (atoms_.clipboard == 0 || atoms_.targets == 0 || atoms_.incremental == 0 || atoms_.utf8String == 0 ||
        atoms_.utf8Plain == 0 || atoms_.plain == 0 || atoms_.uriList == 0 || atoms_.property == 0) {
        return false;
    }
    // The owner changes are told on a window of their own, which stays while the reader runs.
    const xcb_window_t watch = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, watch, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // The checked form waits for the server's verdict, so a refused subscription fails here
    // instead of leaving a thread that waits for events that never come.
    const X11Reply<xcb_generic_error_t> failed{xcb_request_check(
        connection_,
        xcb_xfixes_select_selection_input_checked(connection_, watch, atoms_.clipboard,
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                      XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE))};
    if (failed != nullptr) {
        return false;
    }
    // Extension event codes are assigned by the server, so the code to compare with is the
    // extension's base plus the event's offset.
    selectionEvent_ = static_cast<std::uint8_t>(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    requestWindow_ = makeRequestWindow();
    return true;
}

// Property changes are selected as the window is created, before any owner can write to it,
// because incremental transfers announce their chunks through them. The window is never mapped; it
// only receives properties.
xcb_window_t X11ClipboardReader::makeRequestWindow() {
    const xcb_window_t window = xcb_generate_id(connection_);
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    return window;
}

// The window of an unfinished request keeps its property as the owner left it: deleting it would ask an
// INCR owner for its next chunk. Destroying the oldest window kept lets its owner write only to a window
// that no longer exists.
void X11ClipboardReader::setAsideRequestWindow() {
    // Called when an answer may still be on its way. With the limit of 8, setting aside a ninth
    // window destroys the first.
    setAsideWindows_.push_back(requestWindow_);
    if (setAsideWindows_.size() > maximumSetAsideWindows) {
        xcb_destroy_window(connection_, setAsideWindows_.front());
        setAsideWindows_.erase(setAsideWindows_.begin());
    }
    requestWindow_ = makeRequestWindow();
    xcb_flush(connection_);
}

void X11ClipboardReader::run() {
    if (!connect()) {
        AppLogger::services().error(QStringLiteral("clipboard history: the X display %1 cannot be followed")
                                        .arg(QString::fromStdString(displayName_)));
        return;
    }
    while (true) {
        if (!ownerChanged_) {
            // Without a deadline and with nothing wanted, this wait ends only on an owner change
            // or on stopping. What the clipboard holds at the start is therefore not read until
            // its owner changes.
            waitFor([](const xcb_generic_event_t&) { return false; }, std::nullopt);
        }
        if (stopping_) {
            return;
        }
        while (ownerChanged_ && !stopping_) {
            // Cleared before the read, so that a change during it shows afterwards. If B takes the
            // clipboard while A's content is being read, A's content is dropped and the loop reads
            // B's with the time of B's change.
            ownerChanged_ = false;
            ClipboardContent content = read(ownerTime_);
            // A newer owner's content replaces this one before anyone sees it.
            if (!ownerChanged_ && !stopping_) {
                delivery_(std::move(content));
            }
        }
    }
}

// Returns whatever could be had: a refused or late request leaves its field empty and the rest
// stands. When the clipboard has lost its owner the first request is refused, so the content is
// wholly empty and is still delivered.
ClipboardContent X11ClipboardReader::read(xcb_timestamp_t time) {
    ClipboardContent content;
    const std::optional<std::string> targets = convert(atoms_.targets, time, maximumTargetCount * sizeof(xcb_atom_t));
    if (!targets) {
        return content;
    }
    // A trailing partial atom is dropped: 10 bytes give 2 atoms. The bytes are then copied, since
    // the string's buffer is not an array of atoms.
    const std::size_t count = targets->size() / sizeof(xcb_atom_t);
    std::vector<xcb_atom_t> offered(count);
    std::copy_n(targets->data(), count * sizeof(xcb_atom_t), reinterpret_cast<char*>(offered.data()));
    for (const xcb_atom_t atom : offered) {
        if (std::string name = atomName(atom); !name.empty()) {
            content.typeNames.insert(std::move(name));
        }
    }
    // Concealed content, files and the program's own copies are not read further.
    if (!ClipboardCapturePolicy::permits(content.typeNames, ClipboardWriter::originMimeType)) {
        // The type names gathered so far are still delivered, with no URLs or text.
        return content;
    }
    const auto offers = [&](xcb_atom_t atom) { return std::ranges::find(offered, atom) != offered.end(); };
    if (offers(atoms_.uriList)) {
        if (const auto list = convert(atoms_.uriList, time, ClipboardMonitor::maximumTextBytes)) {
            content.urls = uriListURLs(*list);
        }
    }
    // The first of these targets that is offered is the only one asked for; if its request fails,
    // the text stays absent and the others are not tried.
    for (const xcb_atom_t target : {atoms_.utf8Plain, atoms_.utf8String, atoms_.plain}) {
        if (offers(target)) {
            if (const auto text = convert(target, time, ClipboardMonitor::maximumTextBytes)) {
                content.text = validUTF8(*text);
            }
            break;
        }
    }
    return content;
}

std::optional<std::string> X11ClipboardReader::convert(xcb_atom_t target, xcb_timestamp_t time, std::size_t cap) {
    // Taken once, before the request, and passed on to the incremental transfer, so that an owner
    // that sends many small chunks cannot extend its time.
    const auto deadline = std::chrono::steady_clock::now() + requestDeadline_;
    const xcb_window_t window = requestWindow_;
    xcb_convert_selection(connection_, window, atoms_.clipboard, target, atoms_.property, time);
    xcb_flush(connection_);
    const Event answer = waitFor(
        [&](const xcb_generic_event_t& event) {
            // The top bit marks an event sent by another client, as the answers of selection
            // owners are, so it is masked off before comparing.
            if ((event.response_type & 0x7f) != XCB_SELECTION_NOTIFY) {
                return false;
            }
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            return notify.requestor == window && notify.selection == atoms_.clipboard && notify.target == target;
        },
        deadline);
    if (answer == nullptr) {
        setAsideRequestWindow();
        return std::nullopt;
    }
    // A refusal is a complete answer: nothing more will come for it, and the window can serve the
    // next request.
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    // The length is counted in 4-byte units, and one more than the cap needs is asked for so that
    // an excess shows. The target list's cap of 4096 bytes gives 1025 units, or 4100 bytes: an
    // answer of 4097 bytes arrives whole and fails the length test, and a longer one leaves
    // bytes_after above zero.
    const auto longs = static_cast<std::uint32_t>(cap / 4 + 1);
    const X11Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atoms_.property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs),
        nullptr)};
    if (reply == nullptr) {
        setAsideRequestWindow();
        return std::nullopt;
    }
    if (reply->type == atoms_.incremental) {
        // The owner's lower bound of the size refuses a transfer past the cap before it begins.
        const int length = xcb_get_property_value_length(reply.get());
        if (length >= 4 && *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) > cap) {
            setAsideRequestWindow();
            return std::nullopt;
        }
        return readIncrementally(deadline, cap);
    }
    // The property is deleted even when the answer turns out too long. This transfer is already
    // complete, so the delete asks for nothing more and the window can be used again.
    xcb_delete_property(connection_, window, atoms_.property);
    xcb_flush(connection_);
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    if (reply->bytes_after > 0 || length > cap) {
        return std::nullopt;
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

std::optional<std::string> X11ClipboardReader::readIncrementally(std::chrono::steady_clock::time_point deadline,
                                                                 std::size_t cap) {
    const xcb_window_t window = requestWindow_;
    // Deleting the INCR property asks the owner for the first chunk.
    xcb_delete_property(connection_, window, atoms_.property);
    xcb_flush(connection_);
    std::string data;
    while (true) {
        // Only new values count, because each delete made here also raises a property event. The
        // event for the INCR property itself normally came before the owner's answer and was
        // discarded while convert waited for that answer.
        const Event chunk = waitFor(
            [&](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return notify.window == window && notify.atom == atoms_.property &&
                       notify.state == XCB_PROPERTY_NEW_VALUE;
            },
            deadline);
        if (chunk == nullptr) {
            setAsideRequestWindow();
            return std::nullopt;
        }
        // The subtraction cannot wrap, since data never grows past the cap. With a cap of 4096 and
        // 4000 bytes held, 96 remain, so 25 units or 100 bytes are asked for, enough to show an
        // excess.
        const auto longs = static_cast<std::uint32_t>((cap - data.size()) / 4 + 1);
        const X11Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atoms_.property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs),
            nullptr)};
        if (reply == nullptr) {
            setAsideRequestWindow();
            return std::nullopt;
        }
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        // An empty chunk is exempt, as it marks the end of the transfer, even when the data
        // already fills the cap exactly.
        if (length != 0 && (reply->bytes_after > 0 || data.size() + length > cap)) {
            // The rest is not asked for.
            setAsideRequestWindow();
            return std::nullopt;
        }
        // The delete asks for the next chunk, or ends the transfer after its empty last one.
        xcb_delete_property(connection_, window, atoms_.property);
        xcb_flush(connection_);
        if (length == 0) {
            return data;
        }
        data.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
    }
}

// Events that are neither owner changes nor wanted are freed and forgotten, so a caller must send
// its request before waiting and cannot look for an earlier event later.
X11ClipboardReader::Event X11ClipboardReader::waitFor(const std::function<bool(const xcb_generic_event_t&)>& wanted,
                                                      std::optional<std::chrono::steady_clock::time_point> deadline) {
    while (!stopping_) {
        // The queue is drained before sleeping: xcb may have read events into memory while
        // fetching a reply, and poll on the socket would not report those.
        while (xcb_generic_event_t* next = xcb_poll_for_event(connection_)) {
            Event event(next, std::free);
            // The code is compared unmasked, so an owner change counts only when the server itself
            // reports it, not when another client sends such an event.
            if (event->response_type == selectionEvent_) {
                const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event.get());
                ownerChanged_ = true;
                ownerTime_ = notify->selection_timestamp;
            } else if (wanted(*event)) {
                return event;
            }
        }
        if (xcb_connection_has_error(connection_) != 0) {
            stopping_ = true;
            break;
        }
        int timeout = -1;
        if (deadline) {
            // Rounded up, so that a remaining 0.4 ms sleeps for 1 ms instead of turning into a
            // zero timeout that spins until the deadline.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                break;
            }
            timeout = static_cast<int>(left.count());
        }
        // Owner changes end an open-ended wait: the caller reads the new content.
        if (!deadline && ownerChanged_) {
            break;
        }
        // An interrupted poll leaves both revents at zero, so the loop goes round again and works
        // out the remaining time afresh.
        pollfd descriptors[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wakeDescriptor_, POLLIN, 0}};
        if (::poll(descriptors, 2, timeout) < 0 && errno != EINTR) {
            stopping_ = true;
        } else if (descriptors[1].revents != 0) {
            stopping_ = true;
        }
    }
    return Event(nullptr, std::free);
}

// An atom keeps its name as long as the server runs, so a remembered name cannot go stale and
// clearing the memory costs only new round trips. A failed lookup is remembered as an empty name,
// which read leaves out.
std::string X11ClipboardReader::atomName(xcb_atom_t atom) {
    if (const auto found = atomNames_.find(atom); found != atomNames_.end()) {
        return found->second;
    }
    const X11Reply<xcb_get_atom_name_reply_t> reply{
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr)};
    // The name in the reply is not null-terminated, so its length must be passed.
    std::string name = reply != nullptr
                           ? std::string(xcb_get_atom_name_name(reply.get()),
                                         static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())))
                           : std::string();
    if (atomNames_.size() == maximumRememberedAtomNames) {
        atomNames_.clear();
    }
    atomNames_.emplace(atom, name);
    return name;
}

}  // namespace nimbrel
