/*
 * Reads an icon PNG through Cairo and turns it into rows of straight-alpha colour words. Find
 * tries the SpriteNames in order and stops at the first one Read accepts. Read writes to out only
 * after its checks pass, so a refused file leaves out as it was.
 */
#include "platform/sdl/WindowIcon.h"

#include <cairo.h>

#include <cstddef>

namespace cb {

const std::vector<std::string>& WindowIcon::SpriteNames() {
    static const std::vector<std::string> names = {"app_icon_192", "theme_01_2048"};
    return names;
}

bool WindowIcon::Read(const std::string& png, WindowIcon& out, std::string& error) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    // Cairo reports a failed load through the surface's status, not a null pointer, and even that
    // surface has to be destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        error = png + ": " + cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        return false;
    }
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
        error = png + ": not an icon of up to " + std::to_string(kMaxSide) + " pixels a side";
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        // Rows lie stride bytes apart, which need not equal w * 4, so each row is found by its
        // byte offset.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            // In RGB24 the top byte is undefined, so the pixel is taken as opaque.
            uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : p >> 24;
            uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Cairo keeps colour multiplied by alpha; the window system wants it straight.
            if (a > 0 && a < 255) {
                // Adding a / 2 rounds to the nearest value: with alpha 128, a stored 64 becomes
                // (16320 + 64) / 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            // A stored colour larger than its alpha comes out above 255; the cap keeps it from
            // spilling into the neighbouring channel.
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                a << 24 | (r > 255 ? 255 : r) << 16 | (g > 255 ? 255 : g) << 8 | (b > 255 ? 255 : b);
        }
    }
    cairo_surface_destroy(s);
    return true;
}

bool WindowIcon::Find(const std::string& spriteDir, WindowIcon& out, std::string& error) {
    std::string errors;
    for (const std::string& name : SpriteNames()) {
        std::string e;
        if (Read(spriteDir + "/" + name + ".png", out, e)) return true;
        // When no name can be read, the caller gets the reason for each, joined by "; ".
        errors += (errors.empty() ? "" : "; ") + e;
    }
    error = errors;
    return false;
}

}  // namespace cb
