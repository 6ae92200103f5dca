/*
 * Asks the X server directly where a shown window is. It reads the window's geometry for its size
 * and root, then translates the window's corner to root coordinates for its position, and scales
 * both back by the device pixel ratio.
 */
#include "platform/window/WindowPlace.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

struct FreeReply {
    // The library allocates xcb replies with malloc, so they must be freed with free.
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t* xConnection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

std::optional<QRect> windowPlace(const QWindow* window) {
    xcb_connection_t* connection = xConnection();
    if (!connection || !window || !window->isVisible() || !window->handle()) return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry) return std::nullopt;
    const ReplyPtr<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr));
    if (!origin) return std::nullopt;
    // The X server counts in device pixels; the toolkit in its own.
    const qreal ratio = window->devicePixelRatio();
    // At ratio 2, an origin of (200, 100) and a size of 800 by 600 give QRect(100, 50, 400, 300).
    return QRect(QPoint(origin->dst_x, origin->dst_y) / ratio, QSize(geometry->width, geometry->height) / ratio);
}

}  // namespace platform
