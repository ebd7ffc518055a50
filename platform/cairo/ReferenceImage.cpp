/*
 * Measures how far two Cairo pictures differ, pixel by pixel, and holds a rendered picture against
 * a PNG on disk. The file comparison loads the PNG and hands both pictures to the surface
 * comparison, which copies them into one pixel format, counts the pixels beyond the tolerance and
 * can paint a map of them. Input that cannot be compared yields 1.0, so a failed load reads as a
 * complete mismatch. An environment variable turns the file comparison into a writer of the PNG.
 */
#include "platform/cairo/ReferenceImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace cb {
namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A copy in ARGB32, whatever the source format (PNG files without alpha read
// back as RGB24).
SurfacePtr ArgbCopy(cairo_surface_t* src) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(out.get());
    // SOURCE puts colour and alpha down as they are, instead of blending them with what the new
    // surface holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

// Cairo reports failure through a non-null surface in an error state, so the null test alone is
// not enough. The type matters because the width, stride and data calls work on image surfaces
// only.
bool Usable(cairo_surface_t* s) {
    return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE;
}

}  // namespace

double CompareSurfaces(cairo_surface_t* a, cairo_surface_t* b, int tolerance, cairo_surface_t** diff) {
    // Cleared first, so the early returns below leave the caller with null and not a stale
    // pointer.
    if (diff) *diff = nullptr;
    if (!Usable(a) || !Usable(b)) return 1.0;
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return 1.0;
    // Two empty pictures are equal; going on would divide by zero at the end.
    if (w == 0 || h == 0) return 0.0;
    SurfacePtr ca = ArgbCopy(a), cb2 = ArgbCopy(b);
    SurfacePtr map;
    unsigned char* mdata = nullptr;
    int mstride = 0;
    if (diff) {
        map.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        cairo_surface_flush(map.get());
        mdata = cairo_image_surface_get_data(map.get());
        mstride = cairo_image_surface_get_stride(map.get());
    }
    const unsigned char* da = cairo_image_surface_get_data(ca.get());
    const unsigned char* db = cairo_image_surface_get_data(cb2.get());
    const int sa = cairo_image_surface_get_stride(ca.get()), sb = cairo_image_surface_get_stride(cb2.get());
    long off = 0;
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may include padding, so the row is found before the cast to
        // 32-bit pixels.
        const auto* ra = reinterpret_cast<const uint32_t*>(da + y * sa);
        const auto* rb = reinterpret_cast<const uint32_t*>(db + y * sb);
        uint32_t* rm = mdata ? reinterpret_cast<uint32_t*>(mdata + y * mstride) : nullptr;
        for (int x = 0; x < w; ++x) {
            // The worst channel decides: differences of 0, 3, 9 and 1 give 9, which is off at
            // tolerance 8 but not at 9.
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((ra[x] >> shift) & 0xFF) - static_cast<int>((rb[x] >> shift) & 0xFF));
                if (d > worst) worst = d;
            }
            const bool isOff = worst > tolerance;
            off += isOff;
            if (rm) {
                // Differences in red; the picture itself faintly in grey.
                const uint32_t p = ra[x];
                // Dividing by 12 averages three channels and dims to a quarter: white, 765 in sum,
                // becomes 63.
                const uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 12;
                rm[x] = isOff ? 0xFFFF0000u : (0xFF000000u | (grey << 16) | (grey << 8) | grey);
            }
        }
    }
    if (diff) {
        // Cairo must be told of pixels written behind its back. The caller then owns the map and
        // has to destroy it.
        cairo_surface_mark_dirty(map.get());
        *diff = map.release();
    }
    return static_cast<double>(off) / (static_cast<double>(w) * h);
}

double CompareToReference(cairo_surface_t* surface, const std::string& referencePath, int tolerance) {
    if (!Usable(surface)) return 1.0;
    cairo_surface_flush(surface);
    const char* update = std::getenv("CB_UPDATE_REFERENCE");
    if (update && std::strcmp(update, "1") == 0) {
        std::error_code ec;
        const auto parent = std::filesystem::path(referencePath).parent_path();
        // A folder error is not thrown; it shows up as a failed write just below.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (cairo_surface_write_to_png(surface, referencePath.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "cannot write reference %s\n", referencePath.c_str());
            return 1.0;
        }
        std::fprintf(stderr, "wrote reference %s: review it before keeping it\n", referencePath.c_str());
        return 0.0;
    }

    SurfacePtr ref(cairo_image_surface_create_from_png(referencePath.c_str()));
    cairo_surface_t* diff = nullptr;
    const double fraction = Usable(ref.get()) ? CompareSurfaces(surface, ref.get(), tolerance, &diff) : 1.0;
    // Takes the map only after the comparison has filled in the pointer, and frees it on return.
    SurfacePtr diffOwner(diff);
    if (fraction > 0) {
        const std::string stem = std::filesystem::path(referencePath).stem().string();
        const std::string actual = stem + ".actual.png";
        cairo_surface_write_to_png(surface, actual.c_str());
        if (diff) cairo_surface_write_to_png(diff, (stem + ".diff.png").c_str());
        std::fprintf(stderr, "%s: %.4f%% of pixels off by more than %d (picture in %s%s)\n", referencePath.c_str(),
                     fraction * 100, tolerance, actual.c_str(),
                     Usable(ref.get()) ? "" : "; the reference is missing or unreadable, CB_UPDATE_REFERENCE=1 writes it");
    }
    return fraction;
}

}  // namespace cb
