/*
 * Reads the test display's window-manager state over one XCB connection and sends it requests from
 * outside, as a pager does. The helpers intern atoms by name and fetch window properties.
 * clients() walks _NET_CLIENT_LIST and combines, per window, its properties with attribute,
 * geometry and coordinate replies. stacking(), move() and grab() each issue their own requests on
 * the same connection, and every reply is wrapped so that free() releases it on each return path.
 */
#include "desktop/x_clients.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace vesk::test {

namespace {

// Replies from the xcb_*_reply calls are malloc'd and owned by the caller, so this owner frees
// them; an error reply stays an empty owner.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

template <typename T>
Reply<T> reply(T* r)
{
    return Reply<T>(r, &free);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // With only_if_exists at 0 the server creates an unknown atom; a failed request gives a null
    // reply and so XCB_ATOM_NONE.
    auto r = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The 32-bit values of a window's property; empty when it is unset.
QList<quint32> values(xcb_connection_t* c, xcb_window_t w, const char* name)
{
    // The length 1024 counts 32-bit units, so at most 4096 bytes come back; the value length
    // counts bytes, hence the division by 4.
    auto r = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                          nullptr));
    QList<quint32> out;
    if (!r || r->format != 32)
        return out;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i)
        out << v[i];
    return out;
}

QString utf8(xcb_connection_t* c, xcb_window_t w, const char* name)
{
    auto r = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                          nullptr));
    // An unset property has format 0, so it gives an empty string like any non-8-bit property.
    if (!r || r->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
}

} // namespace

XClients::XClients()
    : connection_(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        throw std::runtime_error("no X server on DISPLAY");
    }
}

XClients::~XClients()
{
    if (connection_)
        xcb_disconnect(connection_);
}

QList<XClients::Client> XClients::clients() const
{
    xcb_connection_t* c = connection_;
    QList<Client> out;
    for (quint32 w : values(c, rootOf(c), "_NET_CLIENT_LIST")) {
        Client client;
        client.window = w;
        const QList<quint32> pid = values(c, w, "_NET_WM_PID");
        client.pid = pid.isEmpty() ? 0 : pid[0];
        client.title = utf8(c, w, "_NET_WM_NAME");
        const QList<quint32> extents = values(c, w, "_NET_FRAME_EXTENTS");
        if (extents.size() == 4)
            client.frame = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
        auto attributes = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        // Geometry x and y are relative to the parent, which a reparenting window manager makes
        // its frame, so the window's origin is translated to the root instead.
        auto at = reply(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, rootOf(c), 0, 0), nullptr));
        if (!attributes || !geometry || !at)
            continue; // gone meanwhile
        client.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        client.geometry = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
        out << client;
    }
    return out;
}

QList<quint32> XClients::stacking() const
{
    return values(connection_, rootOf(connection_), "_NET_CLIENT_LIST_STACKING");
}

void XClients::move(quint32 window, QPoint topLeft) const
{
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom(connection_, "_NET_MOVERESIZE_WINDOW");
    // North-west gravity, x and y given, asked by a pager.
    request.data.data32[0] = 1u | (1u << 8) | (1u << 9) | (2u << 12);
    request.data.data32[1] = quint32(topLeft.x());
    request.data.data32[2] = quint32(topLeft.y());
    // A window manager receives the request only when it is sent to the root with the substructure
    // masks; nothing waits for a reply, so the flush is what sends it.
    xcb_send_event(connection_, 0, rootOf(connection_),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
}

QImage XClients::grab(quint32 window) const
{
    xcb_connection_t* c = connection_;
    auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return {};
    auto image = reply(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u), nullptr));
    const int w = geometry->width;
    const int h = geometry->height;
    // A 100 by 50 window at depth 24 must give exactly 20000 bytes, or the grab is null.
    if (!image || image->depth != 24 || xcb_get_image_data_length(image.get()) != w * h * 4)
        return {};
    // 32 bits a pixel, blue first: the layout of QImage::Format_RGB32 here.
    QImage out(w, h, QImage::Format_RGB32);
    const uint8_t* data = xcb_get_image_data(image.get());
    // Copying row by row through scanLine keeps to the image's own row stride.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.scanLine(y), data + std::size_t(y) * std::size_t(w) * 4, std::size_t(w) * 4);
    return out;
}

} // namespace vesk::test
