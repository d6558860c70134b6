/*
 * Reads the part of the desktop's wallpaper that lies under a window, and tells when another
 * wallpaper is named. The constructor looks up the root window and two property atoms and joins
 * Qt's native event filters; from then on a change of either property calls back. A read goes from
 * the window's place on the root to the pixmap that a property names, checks that pixmap's size
 * and pixel layout, and only then fetches and copies the pixels. It keeps no picture, so each read
 * asks the server again.
 */
#include "platform/x11/X11DesktopWallpaper.h"

#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QRect>
#include <QSysInfo>

#include <xcb/xcb.h>

#include "platform/overlay/X11PanelBackend.h"
#include "platform/x11/X11Requests.h"

namespace nimbrel {

namespace {

using x11::replyTo;

// The pixmap that `property` of `root` names; none without one.
std::optional<xcb_pixmap_t> namedPixmap(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    const auto reply = replyTo(xcb_get_property_reply, connection,
                               xcb_get_property(connection, 0, root, property, XCB_ATOM_PIXMAP, 0, 1));
    // An absent property answers with format 0, and one of another type with its own format but no
    // value. Past this check there are exactly the four bytes that the cast below reads.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return std::nullopt;
    const xcb_pixmap_t pixmap = *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
    return pixmap == XCB_PIXMAP_NONE ? std::nullopt : std::optional(pixmap);
}

// Whether the server hands out pixels of `depth` as 32-bit words of this machine's byte order, one row
// after another without padding: as QImage holds RGB32.
bool isRgb32(const xcb_setup_t& setup, std::uint8_t depth) {
    if (depth != 24 && depth != 32) return false;
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup.image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) return false;
    // Depth alone does not tell the layout, since a server may pack pixels of depth 24 into 24
    // bits. With 32 bits a pixel and rows padded to 32 bits, a row of 3 pixels is exactly 12
    // bytes.
    for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem > 0; xcb_format_next(&formats)) {
        if (formats.data->depth == depth) {
            return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
        }
    }
    return false;
}

}  // namespace

X11DesktopWallpaper::X11DesktopWallpaper(std::function<void()> onChange) : onChange_(std::move(onChange)) {
    xcb_connection_t* const connection = X11PanelBackend::connection();
    if (connection == nullptr) return;
    const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return;
    // Stays 0 on the early returns above, which tells the destructor that no filter was installed
    // and `beneath` that there is nothing to read.
    root_ = screen->root;
    rootPixmapAtom_ = x11::atom(connection, "_XROOTPMAP_ID");
    setterPixmapAtom_ = x11::atom(connection, "ESETROOT_PMAP_ID");
    x11::selectPropertyChanges(connection, root_, true);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// The root's property changes stay selected: Qt's connection is shared, and others follow them too.
X11DesktopWallpaper::~X11DesktopWallpaper() {
    if (root_ != 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

QImage X11DesktopWallpaper::beneath(std::uint32_t window) const {
    xcb_connection_t* const connection = X11PanelBackend::connection();
    if (connection == nullptr || root_ == 0) return {};
    const auto geometry = replyTo(xcb_get_geometry_reply, connection, xcb_get_geometry(connection, window));
    // Where the window's own corner (0, 0) lies on the root. The place in its geometry would be
    // relative to its parent, which need not be the root.
    const auto place = replyTo(xcb_translate_coordinates_reply, connection,
                               xcb_translate_coordinates(connection, window, root_, 0, 0));
    if (!geometry || !place) return {};
    const QRect area(place->dst_x, place->dst_y, geometry->width, geometry->height);
    // Bounds what the server is asked to send: 4096 by 4096 pixels of 4 bytes are 64 MiB.
    if (area.isEmpty() || area.width() > largestSide || area.height() > largestSide) return {};
    std::optional<xcb_pixmap_t> pixmap = namedPixmap(connection, root_, rootPixmapAtom_);
    if (!pixmap) pixmap = namedPixmap(connection, root_, setterPixmapAtom_);
    if (!pixmap) return {};
    const auto picture = replyTo(xcb_get_geometry_reply, connection, xcb_get_geometry(connection, *pixmap));
    // The server refuses to read outside a pixmap, so a window partly off the picture gets
    // nothing: on one 1920 wide, a window at x 1900 that is 100 wide would end at 2000. An area
    // that passes also has no negative corner.
    if (!picture || !QRect(0, 0, picture->width, picture->height).contains(area) ||
        !isRgb32(*xcb_get_setup(connection), picture->depth)) {
        return {};
    }
    // Asks for all planes of the area. The pixmap belongs to another client and may be freed since
    // its geometry was read; the reply is then null.
    const auto pixels =
        replyTo(xcb_get_image_reply, connection,
                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, *pixmap, static_cast<std::int16_t>(area.x()),
                              static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                              static_cast<std::uint16_t>(area.height()), ~0U));
    const qsizetype bytesPerLine = qsizetype(area.width()) * 4;
    // The copy below relies on this length: an area of 100 by 50 must bring 400 bytes a row and
    // 20000 in all.
    if (!pixels || xcb_get_image_data_length(pixels.get()) != bytesPerLine * area.height()) return {};
    QImage image(area.size(), QImage::Format_RGB32);
    for (int row = 0; row < area.height(); ++row) {
        const auto* const from = reinterpret_cast<const QRgb*>(xcb_get_image_data(pixels.get()) + row * bytesPerLine);
        auto* const to = reinterpret_cast<QRgb*>(image.scanLine(row));
        // A pixmap's unused top byte may hold anything; the wallpaper is opaque.
        for (int column = 0; column < area.width(); ++column)
            to[column] = from[column] | 0xff000000U;
    }
    return image;
}

bool X11DesktopWallpaper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
    const auto* const event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* const property = static_cast<const xcb_property_notify_event_t*>(message);
    // A setter that writes both properties causes two calls. Taking a property away arrives as the
    // same kind of event, so it calls too.
    if (property->window == root_ && (property->atom == rootPixmapAtom_ || property->atom == setterPixmapAtom_)) {
        onChange_();
    }
    // The event is only observed: false passes it on to Qt and the other filters.
    return false;
}

}  // namespace nimbrel
