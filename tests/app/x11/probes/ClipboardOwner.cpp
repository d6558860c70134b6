// Another program's copy, for the clipboard history's tests on X11: it puts one kind of content on the
// clipboard of the X server named by DISPLAY, prints "ready" once it owns the clipboard, and holds it until
// its standard input closes.
//
//     clipboard_owner text|image|password|files|link|fileurls|huge|held|incr <text, path, URL or size>
//
// "files" copies as file managers do; "link" puts the URL alone (no text) in the content's URL list, as
// a browser's link copy reaches the desktop; "fileurls" the file's URL alone; "huge" a text of the given
// number of KiB. "held" owns the clipboard with the text but answers no request: it prints "asked" at
// each one and keeps it until a line arrives on its standard input, then answers every request. "incr"
// takes "<announced bytes>:<milliseconds>:<text>" and answers the text in an INCR transfer that announces
// that size, each chunk that long after the requestor asked for it; it prints "chunk" at each asking.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSocketNotifier>
#include <QUrl>

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

// Tells the requestor that its request is answered in `property` (none: refused).
void notifyRequestor(xcb_connection_t* connection, const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(connection);
}

// Answers with the targets or the text; refuses other targets.
void answer(xcb_connection_t* connection, const xcb_selection_request_event_t& request, xcb_atom_t targets,
            xcb_atom_t utf8, const std::string& text) {
    xcb_atom_t property = request.property;
    if (request.target == targets) {
        const xcb_atom_t offered[] = {targets, utf8};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32,
                            2, offered);
    } else if (request.target == utf8) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, utf8, 8,
                            static_cast<std::uint32_t>(text.size()), text.data());
    } else {
        property = XCB_ATOM_NONE;
    }
    notifyRequestor(connection, request, property);
}

// The program's own connection and window, owning the clipboard.
struct RawOwner {
    xcb_connection_t* connection;
    xcb_atom_t targets;
    xcb_atom_t utf8;
};

// Connects to the display, takes the clipboard and prints "ready"; nothing when it cannot.
std::optional<RawOwner> ownClipboard() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        return std::nullopt;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const bool owns = owner != nullptr && owner->owner == window;
    std::free(owner);
    if (!owns) {
        return std::nullopt;
    }
    std::puts("ready");
    std::fflush(stdout);
    return RawOwner{connection, atom(connection, "TARGETS"), atom(connection, "UTF8_STRING")};
}

// Hands each event to `handle` until standard input has something (`onInput` answers whether to go on)
// or closes; the exit status.
int serve(xcb_connection_t* connection, const std::function<void(const xcb_generic_event_t&)>& handle,
          const std::function<void()>& onInput) {
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            handle(*event);
            std::free(event);
        }
        if (xcb_connection_has_error(connection) != 0) {
            return 1;
        }
        pollfd descriptors[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        ::poll(descriptors, 2, -1);
        if (descriptors[1].revents != 0) {
            char buffer[64];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                return 0;
            }
            onInput();
        }
    }
}

int holdRequests(const std::string& text) {
    const std::optional<RawOwner> owner = ownClipboard();
    if (!owner) {
        return 1;
    }
    std::vector<xcb_selection_request_event_t> held;
    bool answering = false;
    return serve(
        owner->connection,
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) != XCB_SELECTION_REQUEST) {
                return;
            }
            const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
            std::puts("asked");
            std::fflush(stdout);
            if (answering) {
                answer(owner->connection, request, owner->targets, owner->utf8, text);
            } else {
                held.push_back(request);
            }
        },
        [&] {
            answering = true;
            for (const auto& request : held) {
                answer(owner->connection, request, owner->targets, owner->utf8, text);
            }
            held.clear();
        });
}

// Answers the text as an INCR transfer that announces `announced` bytes, a chunk of at most 4 KiB at each
// deletion of the requestor's property, `pause` after the deletion; prints "chunk" at each deletion.
int answerIncrementally(std::size_t announced, std::chrono::milliseconds pause, const std::string& text) {
    const std::optional<RawOwner> owner = ownClipboard();
    if (!owner) {
        return 1;
    }
    xcb_connection_t* const connection = owner->connection;
    const xcb_atom_t incremental = atom(connection, "INCR");
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        std::size_t sent;
    };
    std::vector<Transfer> transfers;
    const auto start = [&](const xcb_selection_request_event_t& request) {
        const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK, &propertyChanges);
        const auto size = static_cast<std::uint32_t>(announced);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incremental, 32, 1,
                            &size);
        notifyRequestor(connection, request, request.property);
        transfers.push_back({request.requestor, request.property, 0});
    };
    const auto sendNextChunk = [&](const xcb_property_notify_event_t& deleted) {
        const auto transfer = std::ranges::find_if(transfers, [&](const Transfer& open) {
            return open.requestor == deleted.window && open.property == deleted.atom;
        });
        if (transfer == transfers.end()) {
            return;
        }
        std::puts("chunk");
        std::fflush(stdout);
        std::this_thread::sleep_for(pause);
        const std::string chunk = text.substr(transfer->sent, 4096);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, transfer->requestor, transfer->property, owner->utf8, 8,
                            static_cast<std::uint32_t>(chunk.size()), chunk.data());
        xcb_flush(connection);
        transfer->sent += chunk.size();
        // The empty chunk ends the transfer.
        if (chunk.empty()) {
            transfers.erase(transfer);
        }
    };
    return serve(
        connection,
        [&](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
                if (request.target == owner->utf8) {
                    start(request);
                } else {
                    answer(connection, request, owner->targets, owner->utf8, text);
                }
            } else if ((event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                if (notify.state == XCB_PROPERTY_DELETE) {
                    sendNextChunk(notify);
                }
            }
        },
        [] {});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs(
            "usage: clipboard_owner text|image|password|files|link|fileurls|huge|held|incr <text, path, URL or "
            "size>\n",
            stderr);
        return 2;
    }
    const std::string kind = argv[1];
    if (kind == "held") {
        return holdRequests(argv[2]);
    }
    if (kind == "incr") {
        // "<announced bytes>:<milliseconds before each chunk>:<text>"
        const std::string payload = argv[2];
        const std::size_t first = payload.find(':');
        const std::size_t second = payload.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            return 2;
        }
        return answerIncrementally(std::stoul(payload.substr(0, first)),
                                   std::chrono::milliseconds(std::stoul(payload.substr(first + 1, second - first - 1))),
                                   payload.substr(second + 1));
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QString payload = QString::fromLocal8Bit(argv[2]);
    auto* data = new QMimeData;
    if (kind == "text") {
        data->setText(payload);
    } else if (kind == "image") {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
    } else if (kind == "password") {
        data->setText(payload);
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret"));
    } else if (kind == "files") {
        const QUrl file = QUrl::fromLocalFile(payload);
        data->setUrls({file});
        data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
        data->setText(payload);
    } else if (kind == "link") {
        data->setUrls({QUrl(payload)});
    } else if (kind == "fileurls") {
        data->setUrls({QUrl::fromLocalFile(payload)});
    } else if (kind == "huge") {
        data->setText(QString(payload.toInt() * 1024, QLatin1Char('a')));
    } else {
        return 2;
    }
    QGuiApplication::clipboard()->setMimeData(data);
    std::puts("ready");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            QGuiApplication::quit();
        }
    });
    return QGuiApplication::exec();
}
