// A rectangle of the X11 desktop fetched from the server with GetImage on
// the root window: a small region read a few times a second costs a small
// transfer, not the whole screen's. Only the common true-colour layout (32
// bits a pixel, red-green-blue masks, least significant byte first) is
// turned into a picture here; any other is left to Qt's grab.
#include "platform/screen_grab_native.h"

#include "platform/x11_connection.h"

#include <cstring>

namespace platform {

namespace {

bool IsPlainTrueColour(xcb_connection_t *connection, const xcb_screen_t *screen, uint8_t depth)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || (depth != 24 && depth != 32))
        return false;
    bool fourBytes = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats)) {
        if (formats.data->depth == depth)
            fourBytes = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    }
    if (!fourBytes)
        return false;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data->red_mask == 0xff0000 && visuals.data->green_mask == 0x00ff00
                       && visuals.data->blue_mask == 0x0000ff;
        }
    }
    return false;
}

} // namespace

QImage GrabDesktopPixelsNatively(const QRect &desktopPixels)
{
    xcb_connection_t *connection = x11::Connection();
    if (connection == nullptr)
        return {};
    const xcb_screen_t *screen = x11::DefaultScreen(connection);
    // GetImage refuses a rectangle reaching beyond the root window.
    const QRect part = desktopPixels.intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    if (part.isEmpty())
        return {};
    const auto reply = x11::Answer(connection,
                                   xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                                 int16_t(part.x()), int16_t(part.y()), uint16_t(part.width()),
                                                 uint16_t(part.height()), ~0u),
                                   xcb_get_image_reply);
    if (!reply || !IsPlainTrueColour(connection, screen, reply->depth))
        return {};
    const int rowBytes = part.width() * 4;
    if (xcb_get_image_data_length(reply.get()) < rowBytes * part.height())
        return {};
    const uint8_t *data = xcb_get_image_data(reply.get());
    QImage picture(part.size(), QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(picture.scanLine(y));
        std::memcpy(row, data + size_t(y) * size_t(rowBytes), size_t(rowBytes));
        // The unused top byte may hold anything; Qt wants it opaque.
        for (int x = 0; x < part.width(); ++x)
            row[x] |= 0xff000000u;
    }
    return picture;
}

} // namespace platform
