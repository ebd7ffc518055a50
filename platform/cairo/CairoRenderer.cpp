#include "platform/cairo/CairoRenderer.h"

#include "engine/Resources.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace cb {

Letterbox Letterbox::Fit(int width, int height) {
    // Written as Context::ScreenToDesign computes it, in float, so both agree
    // to the last bit.
    Letterbox lb;
    float k = std::min(width / DrawList::kDesignWidth, height / DrawList::kDesignHeight);
    if (!(k > 0)) return lb;
    lb.scale = k;
    lb.offsetX = (width - DrawList::kDesignWidth * k) / 2;
    lb.offsetY = (height - DrawList::kDesignHeight * k) / 2;
    return lb;
}

namespace {

constexpr double kPi = 3.14159265358979323846;
// Cached pictures (text, and sprite copies) unused for this many frames are
// dropped, and all but the current frame's once there are too many.
constexpr uint64_t kCacheFrames = 120;
constexpr std::size_t kTextCacheBytes = 48u << 20;
constexpr std::size_t kSpriteCopies = 1024;
constexpr std::size_t kSpriteCopyBytes = 96u << 20;
// Full-size pictures at least this large are let go when drawn at half size or less.
constexpr std::size_t kDropFullBytes = 1u << 20;
// Text pictures larger than this are drawn straight onto the frame instead.
constexpr int kMaxTextImageSide = 4096;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct GObjectDeleter {
    void operator()(void* o) const { g_object_unref(o); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
uint32_t PackRgb(const Color& c) {
    return (uint32_t{ToByte(c.r)} << 16) | (uint32_t{ToByte(c.g)} << 8) | ToByte(c.b);
}
bool IsWhite(const Color& c) { return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f; }
bool Finite(float v) { return std::isfinite(v); }

// Any image as ARGB32.
SurfacePtr AsArgb(cairo_surface_t* src) {
    if (cairo_image_surface_get_format(src) == CAIRO_FORMAT_ARGB32) {
        return SurfacePtr(cairo_surface_reference(src));
    }
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

int BytesPerPixel(cairo_surface_t* s) { return cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8 ? 1 : 4; }

// A picture of half the size, each pixel the mean of four (premultiplied, so
// the mean is right at transparent edges too). Keeps the format.
SurfacePtr HalfSize(cairo_surface_t* src) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    const int nw = (w + 1) / 2, nh = (h + 1) / 2;
    const int bpp = BytesPerPixel(src);
    SurfacePtr out(cairo_image_surface_create(cairo_image_surface_get_format(src), nw, nh));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(src);
    const unsigned char* sdata = cairo_image_surface_get_data(src);
    const int sstride = cairo_image_surface_get_stride(src);
    unsigned char* ddata = cairo_image_surface_get_data(out.get());
    const int dstride = cairo_image_surface_get_stride(out.get());
    for (int y = 0; y < nh; ++y) {
        const unsigned char* r0 = sdata + 2 * y * sstride;
        const unsigned char* r1 = sdata + std::min(2 * y + 1, h - 1) * sstride;
        unsigned char* d = ddata + y * dstride;
        for (int x = 0; x < nw; ++x) {
            const int x0 = 2 * x * bpp, x1 = std::min(2 * x + 1, w - 1) * bpp;
            for (int c = 0; c < bpp; ++c) {
                d[x * bpp + c] = static_cast<unsigned char>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
            }
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

// The picture resampled to w x h, edges clamped (the copy is drawn on whole
// pixels, so it needs no soft border). Keeps the format.
SurfacePtr ScaleTo(cairo_surface_t* src, int w, int h) {
    SurfacePtr out(cairo_image_surface_create(cairo_image_surface_get_format(src), w, h));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const double sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
    cairo_t* cr = cairo_create(out.get());
    cairo_scale(cr, w / sw, h / sh);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

enum class Coverage { White, Opaque, Other };

// White at any coverage (such sprites take a tint as a mask), fully opaque
// (Cairo then copies instead of blending), or neither.
Coverage CoverageOf(cairo_surface_t* img) {
    const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    const unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    bool white = true, opaque = true;
    for (int y = 0; y < h && (white || opaque); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const int a = static_cast<int>(row[x] >> 24);
            if (a != 255) opaque = false;
            for (int shift = 0; shift < 24 && white; shift += 8) {
                if (std::abs(static_cast<int>((row[x] >> shift) & 0xFF) - a) > 2) white = false;
            }
        }
    }
    if (white) return Coverage::White;
    return opaque ? Coverage::Opaque : Coverage::Other;
}

// The same pixels in another format: A8 keeps the coverage, RGB24 the colour.
SurfacePtr Convert(cairo_surface_t* src, cairo_format_t format) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    SurfacePtr out(cairo_image_surface_create(format, w, h));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_t* cr = cairo_create(out.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

// The picture with every colour channel multiplied by `rgb`.
SurfacePtr Multiply(cairo_surface_t* src, uint32_t rgb) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    SurfacePtr out(cairo_image_surface_create(cairo_image_surface_get_format(src), w, h));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const uint32_t k[3] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};  // b, g, r
    const unsigned char* sdata = cairo_image_surface_get_data(src);
    const int sstride = cairo_image_surface_get_stride(src);
    unsigned char* ddata = cairo_image_surface_get_data(out.get());
    const int dstride = cairo_image_surface_get_stride(out.get());
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(sdata + y * sstride);
        auto* d = reinterpret_cast<uint32_t*>(ddata + y * dstride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = s[x], q = p & 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                uint32_t v = (p >> (8 * c)) & 0xFF;
                q |= ((v * k[c] + 127) / 255) << (8 * c);
            }
            d[x] = q;
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}


// The colour as Cairo hands it on for compositing: each channel held to
// 0..1, premultiplied, made 16 bits and then 8.
uint32_t CairoSolid(double r, double g, double b, double a) {
    const auto restrict01 = [](double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); };
    r = restrict01(r), g = restrict01(g), b = restrict01(b), a = restrict01(a);
    const auto to8 = [](double v) { return static_cast<uint32_t>(v * 65535.0 + 0.5) >> 8; };
    return (to8(a) << 24) | (to8(r * a) << 16) | (to8(g * a) << 8) | to8(b * a);
}

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define CB_HAVE_AVX2_PATH 1
// x * y / 255 rounded, in 16-bit lanes: ((x * y + 0x80) * 0x101) >> 16.
__attribute__((target("avx2"))) inline __m256i MulDiv255(__m256i x, __m256i y, __m256i k80, __m256i k101) {
    return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(x, y), k80), k101);
}
// Four pixels: `src16` is the colour in 16-bit lanes, four times over.
__attribute__((target("avx2"))) inline void OverFour(__m256i src16, const uint8_t* m, uint32_t* d) {
    uint32_t cover;
    std::memcpy(&cover, m, 4);
    if (cover == 0) return;
    const __m256i k80 = _mm256_set1_epi16(0x80), k101 = _mm256_set1_epi16(0x101), kff = _mm256_set1_epi16(0xff);
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                            6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i cov = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(cover)), spread));
    const __m256i sm = MulDiv255(src16, cov, k80, k101);
    const __m256i inverse = _mm256_xor_si256(_mm256_shuffle_epi8(sm, alphas), kff);
    const __m256i d16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
    const __m256i out = _mm256_min_epu16(_mm256_add_epi16(MulDiv255(d16, inverse, k80, k101), sm), kff);
    const __m128i packed = _mm_packus_epi16(_mm256_castsi256_si128(out), _mm256_extracti128_si256(out, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), packed);
}

// Eight pixels, in two halves of 16-bit lanes as the in-lane unpacking
// lays them out (pixels 0, 1, 4, 5 and 2, 3, 6, 7), packed back in order.
__attribute__((target("avx2"))) inline void OverEight(__m256i src16, const uint8_t* m, uint32_t* d) {
    uint64_t cover;
    std::memcpy(&cover, m, 8);
    if (cover == 0) return;
    const __m256i k80 = _mm256_set1_epi16(0x80), k101 = _mm256_set1_epi16(0x101), kff = _mm256_set1_epi16(0xff);
    const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                            6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i lowSpread = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,  //
                                               4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1);
    const __m256i highSpread = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1,  //
                                                6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i covers = _mm256_broadcastsi128_si256(_mm_cvtsi64_si128(static_cast<long long>(cover)));
    const __m256i dest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i covLow = _mm256_shuffle_epi8(covers, lowSpread), covHigh = _mm256_shuffle_epi8(covers, highSpread);
    const __m256i smLow = MulDiv255(src16, covLow, k80, k101), smHigh = MulDiv255(src16, covHigh, k80, k101);
    const __m256i invLow = _mm256_xor_si256(_mm256_shuffle_epi8(smLow, alphas), kff);
    const __m256i invHigh = _mm256_xor_si256(_mm256_shuffle_epi8(smHigh, alphas), kff);
    const __m256i outLow = _mm256_min_epu16(
        _mm256_add_epi16(MulDiv255(_mm256_unpacklo_epi8(dest, zero), invLow, k80, k101), smLow), kff);
    const __m256i outHigh = _mm256_min_epu16(
        _mm256_add_epi16(MulDiv255(_mm256_unpackhi_epi8(dest, zero), invHigh, k80, k101), smHigh), kff);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(outLow, outHigh));
}

// A colour (from CairoSolid) through a coverage picture, as Cairo puts it
// down: each pixel dest = colour x coverage + dest x (1 - that alpha), every
// product of two bytes rounded as x / 255 is, the sum held at 255. Clear
// coverage leaves the pixel as it is. The same bytes as Cairo's, eight pixels
// at a time.
__attribute__((target("avx2"))) void OverSolidAvx2(uint32_t colour, const uint8_t* mask, int maskStride, uint8_t* dest,
                                                   int destStride, int w, int h) {
    const __m256i src16 = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour)));
    const auto mul1 = [](uint32_t x, uint32_t y) {
        const uint32_t t = x * y + 0x80;
        return (t + (t >> 8)) >> 8;
    };
    for (int y = 0; y < h; ++y) {
        const uint8_t* m = mask + static_cast<std::ptrdiff_t>(y) * maskStride;
        auto* d = reinterpret_cast<uint32_t*>(dest + static_cast<std::ptrdiff_t>(y) * destStride);
        int x = 0;
        // Clear coverage (most of a ring or a glow's corners) passed over 32 pixels at a time.
        for (; x + 32 <= w; x += 32) {
            const __m256i cover = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + x));
            if (_mm256_testz_si256(cover, cover)) continue;
            for (int i = 0; i < 32; i += 8) OverEight(src16, m + x + i, d + x + i);
        }
        for (; x + 8 <= w; x += 8) OverEight(src16, m + x, d + x);
        for (; x + 4 <= w; x += 4) OverFour(src16, m + x, d + x);
        for (; x < w; ++x) {
            const uint32_t c = m[x];
            if (c == 0) continue;
            uint32_t sm = 0;
            for (int shift = 0; shift < 32; shift += 8) sm |= mul1((colour >> shift) & 0xFF, c) << shift;
            const uint32_t inverse = 255 - (sm >> 24), dv = d[x];
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                out |= std::min(mul1((dv >> shift) & 0xFF, inverse) + ((sm >> shift) & 0xFF), 255u) << shift;
            }
            d[x] = out;
        }
    }
}
// Whether this processor has AVX2: asked once, never changes.
bool HaveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

// The coverage of a union of convex polygons and discs, as an A8 picture:
// each pixel row is sampled on kRows lines, and along a line the covered
// length of each pixel is exact. A point under several shapes is covered
// once.
class TubeRaster {
public:
    struct Point {
        double x = 0, y = 0;
    };

    void Clear() {
        polygons_.clear();
        discs_.clear();
    }
    // A convex polygon of up to four corners, either way round.
    void AddPolygon(std::initializer_list<Point> corners) {
        Polygon poly;
        double area = 0;
        for (const Point& c : corners) {
            if (!std::isfinite(c.x) || !std::isfinite(c.y) || poly.n == 4) return;
            poly.p[poly.n++] = c;
        }
        for (int i = 0; i < poly.n; ++i) {
            const Point& a = poly.p[i];
            const Point& b = poly.p[(i + 1) % poly.n];
            area += a.x * b.y - b.x * a.y;
        }
        if (std::fabs(area) < 1e-9) return;
        polygons_.push_back(poly);
    }
    void AddDisc(Point c, double r) {
        if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(r) && r > 0) discs_.push_back({c, r});
    }

    // The coverage of the w x h pixels whose top left is (x0, y0), written
    // over `mask` (w bytes of each row, rows `stride` apart).
    void Paint(int x0, int y0, int w, int h, unsigned char* mask, int stride) {
        const int lines = h * kRows;
        counts_.assign(static_cast<std::size_t>(lines) + 1, 0);
        spans_.clear();
        // Line j samples y = y0 + (j + 0.5) / kRows.
        const auto firstLine = [&](double top) {
            return static_cast<int>(std::clamp(std::ceil((top - y0) * kRows - 0.5), 0.0, static_cast<double>(lines)));
        };
        const auto lastLine = [&](double bottom) {
            return static_cast<int>(std::clamp(std::floor((bottom - y0) * kRows - 0.5), -1.0, lines - 1.0));
        };
        const auto lineY = [&](int j) { return y0 + (j + 0.5) / kRows; };
        for (const Polygon& poly : polygons_) {
            double top = poly.p[0].y, bottom = top;
            for (int i = 1; i < poly.n; ++i) top = std::min(top, poly.p[i].y), bottom = std::max(bottom, poly.p[i].y);
            for (int j = firstLine(top), end = lastLine(bottom); j <= end; ++j) {
                const double y = lineY(j);
                double lo = std::numeric_limits<double>::infinity(), hi = -lo;
                for (int i = 0; i < poly.n; ++i) {
                    const Point& a = poly.p[i];
                    const Point& b = poly.p[(i + 1) % poly.n];
                    if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y)) {
                        const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                        lo = std::min(lo, x), hi = std::max(hi, x);
                    }
                }
                if (lo < hi) AddSpan(j, lo - x0, hi - x0);
            }
        }
        for (const Disc& d : discs_) {
            for (int j = firstLine(d.c.y - d.r), end = lastLine(d.c.y + d.r); j <= end; ++j) {
                const double dy = lineY(j) - d.c.y, q = d.r * d.r - dy * dy;
                if (q <= 0) continue;
                const double half = std::sqrt(q);
                AddSpan(j, d.c.x - half - x0, d.c.x + half - x0);
            }
        }
        // The spans by line (a counting sort), then each line's in order of their start.
        std::size_t at = 0;
        for (int j = 0; j <= lines; ++j) {
            const std::size_t n = counts_[static_cast<std::size_t>(j)];
            counts_[static_cast<std::size_t>(j)] = at;
            at += n;
        }
        sorted_.resize(spans_.size());
        {
            std::vector<std::size_t>& next = fill_;
            next.assign(counts_.begin(), counts_.end());
            for (const Span& sp : spans_) sorted_[next[static_cast<std::size_t>(sp.line)]++] = sp;
        }
        edge_.assign(static_cast<std::size_t>(w) + 2, 0.0f);
        run_.assign(static_cast<std::size_t>(w) + 2, 0);
        for (int y = 0; y < h; ++y) {
            touchedLo_ = w, touchedHi_ = 0;
            for (int j = y * kRows; j < (y + 1) * kRows; ++j) {
                const auto first = sorted_.begin() + static_cast<std::ptrdiff_t>(counts_[static_cast<std::size_t>(j)]);
                const auto last = sorted_.begin() + static_cast<std::ptrdiff_t>(counts_[static_cast<std::size_t>(j) + 1]);
                if (first == last) continue;
                std::sort(first, last, [](const Span& a, const Span& b) { return a.a < b.a; });
                double a = first->a, b = first->b;
                for (auto it = first + 1; it != last; ++it) {
                    if (it->a <= b) {
                        b = std::max(b, static_cast<double>(it->b));
                        continue;
                    }
                    Cover(a, b, w);
                    a = it->a, b = it->b;
                }
                Cover(a, b, w);
            }
            unsigned char* row = mask + static_cast<std::ptrdiff_t>(y) * stride;
            if (touchedLo_ >= touchedHi_) {
                std::memset(row, 0, static_cast<std::size_t>(w));
                continue;
            }
            const int lo = touchedLo_, hi = std::min(w, touchedHi_ + 1);
            std::memset(row, 0, static_cast<std::size_t>(lo));
            std::memset(row + hi, 0, static_cast<std::size_t>(w - hi));
            // The steps are whole lines, summed as integers (the same sums a
            // float would hold) into the edge cells; then every pixel on its
            // own, which the compiler can do several at a time.
            int running = 0;
            float* edge = edge_.data();
            int* run = run_.data();
            for (int x = lo; x < hi; ++x) {
                running += run[x];
                edge[x] += static_cast<float>(running);
            }
            for (int x = lo; x < hi; ++x) {
                const float v = edge[x] * (255.0f / kRows) + 0.5f;
                row[x] = static_cast<unsigned char>(static_cast<int>(std::min(v, 255.0f)));
            }
            // Cleared for the next row, with the cell at hi: a span that ends
            // on the box's right edge steps down there.
            std::fill(edge + lo, edge + hi + 1, 0.0f);
            std::fill(run + lo, run + hi + 1, 0);
        }
    }

private:
    static constexpr int kRows = 4;
    struct Polygon {
        Point p[4];
        int n = 0;
    };
    struct Disc {
        Point c;
        double r = 0;
    };
    struct Span {
        int line = 0;
        float a = 0, b = 0;
    };

    void AddSpan(int line, double a, double b) {
        spans_.push_back({line, static_cast<float>(std::clamp(a, -1.0, 1e7)), static_cast<float>(std::clamp(b, -1.0, 1e7))});
        ++counts_[static_cast<std::size_t>(line)];
    }
    // Adds the length of [a, b) that falls in each pixel of the line: the
    // pixels at its ends in edge_, the whole ones between as a step up and
    // down in run_ (summed along the row when it is written).
    void Cover(double a, double b, int w) {
        a = std::max(a, 0.0);
        b = std::min(b, static_cast<double>(w));
        if (!(b > a)) return;
        const int ia = static_cast<int>(a), ib = static_cast<int>(b);
        touchedLo_ = std::min(touchedLo_, ia);
        touchedHi_ = std::max(touchedHi_, ib);
        if (ia == ib) {
            edge_[static_cast<std::size_t>(ia)] += static_cast<float>(b - a);
            return;
        }
        edge_[static_cast<std::size_t>(ia)] += static_cast<float>(ia + 1 - a);
        run_[static_cast<std::size_t>(ia) + 1] += 1;
        run_[static_cast<std::size_t>(ib)] -= 1;
        edge_[static_cast<std::size_t>(ib)] += static_cast<float>(b - ib);  // edge_ has a spare cell at w
    }

    std::vector<Polygon> polygons_;
    std::vector<Disc> discs_;
    std::vector<Span> spans_, sorted_;
    std::vector<std::size_t> counts_, fill_;
    std::vector<float> edge_;
    std::vector<int> run_;
    int touchedLo_ = 0, touchedHi_ = 0;  // the pixels of the row being made that spans reached
};

template <class T>
void AppendBytes(std::string& key, const T& v) {
    char raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    key.append(raw, sizeof(T));
}

}  // namespace

struct CairoRenderer::Impl {
    // Surface pixels [x0, x1) x [y0, y1).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
        Box Union(const Box& o) const {
            return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
        }
        long long Area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    };
    struct Sprite {
        bool missing = false;
        // White sprites are kept as A8 coverage and drawn through their tint;
        // the others as ARGB32, or RGB24 when fully opaque.
        bool white = false;
        std::vector<SurfacePtr> levels;  // [0] as read (null when dropped), then each half the last
        bool levelsDone = false;         // the last level is 1x1
        bool keepFull = false;           // levels[0] was dropped once and wanted again
        // Copies made for drawing: tinted levels for turned items, and
        // copies at the drawn size (tinted too) for upright ones.
        struct Copy {
            SurfacePtr image;
            uint64_t lastFrame = 0;
            std::size_t bytes = 0;
        };
        std::unordered_map<uint64_t, Copy> copies;
    };
    // Keys of Sprite::copies.
    static uint64_t LevelKey(int w, int h, uint32_t rgb) { return (uint64_t(w) << 44) | (uint64_t(h) << 24) | rgb; }
    static uint64_t SizedKey(int w, int h, uint32_t rgb) {
        return (uint64_t{1} << 63) | (uint64_t(w) << 44) | (uint64_t(h) << 24) | rgb;
    }
    static constexpr int kMaxSizedSide = 1 << 14;  // fits the keys; larger draws scale on the fly
    struct TextImage {
        SurfacePtr image;
        int originX = 0, originY = 0;  // where the item's anchor falls in the image
        uint64_t lastFrame = 0;
        std::size_t bytes = 0;
    };
    // A layout and where it goes relative to the item's anchor, device pixels.
    struct PlacedLayout {
        LayoutPtr layout;
        double x = 0, y = 0;
        PangoRectangle ink{};
        double outlineHalf = 0;  // half the outline stroke, device pixels
    };

    std::string spriteDir;
    Log ownLog;
    Log* log = nullptr;
    int width = 0, height = 0;
    SurfacePtr surface;
    bool borrowed = false;  // surface is over the caller's pixels (DrawInto)
    cairo_t* cr = nullptr;
    uint64_t frame = 0;

    std::unordered_map<std::string, Sprite> sprites;
    std::size_t copyCount = 0, copyBytes = 0;
    cairo_user_data_key_t ownerKey{};  // only its address matters

    std::string families = kDefaultFamilies;
    PangoFontMap* fontMap = nullptr;
    PangoContext* pango = nullptr;
    std::unordered_map<std::string, TextImage> texts;
    std::size_t textBytes = 0;
    std::string keyScratch;

    // The list on screen and where its items drew; invalid until a first
    // full draw, and again after anything that changes every pixel.
    std::vector<DrawItem> shown;
    std::vector<Box> shownBoxes;
    Color shownClear{};
    std::vector<DrawItem> shownSurround;
    bool shownValid = false;
    bool partial = true;
    std::vector<Box> dirty;
    std::vector<PixelRect> damage;

    // The bottom layer: the clear colour and the first layerItems.size()
    // items of the list, painted over the design screen.
    SurfacePtr layer;
    cairo_t* layerCr = nullptr;
    std::vector<DrawItem> layerItems;
    Color layerClear{};
    bool layerValid = false;
    // How many items at the bottom stayed the same over the last few frames.
    std::size_t runMin = 0;
    int runFrames = 0;

    // While the layer or the frame is painted: the surface cr draws on and
    // its clip, disjoint whole-pixel boxes, with no transformation; colours
    // through coverage pictures then go down by OverSolidAvx2 rather than
    // through Cairo. No target otherwise (Cairo draws everything).
    cairo_surface_t* directTarget = nullptr;
    std::vector<Box> directClip;

    // Trail scratch, kept to spare allocations every frame.
    std::vector<Vec2> trailPoints;
    std::vector<float> trailWidths;
    TubeRaster tube;
    SurfacePtr trailMask;

    ~Impl() {
        if (cr) cairo_destroy(cr);
        if (layerCr) cairo_destroy(layerCr);
        if (pango) g_object_unref(pango);
        if (fontMap) g_object_unref(fontMap);
    }

    void MakeSurface(int w, int h) {
        // Cairo takes 0x0 (and hands back an inert surface for sizes past its
        // limits), so there is always a surface and a context to talk to.
        w = std::max(0, w);
        h = std::max(0, h);
        UseSurface(SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), w, h);
        borrowed = false;
    }

    void UseSurface(SurfacePtr s, int w, int h) {
        if (cr) cairo_destroy(cr);
        surface = std::move(s);  // the old one goes once nothing draws on it
        if (w != width || h != height) DropLayer();
        width = w;
        height = h;
        cr = cairo_create(surface.get());
        shownValid = false;  // new pixels: nothing known to be on them
    }

    void DropLayer() {
        if (layerCr) cairo_destroy(layerCr);
        layerCr = nullptr;
        layer.reset();
        layerItems.clear();
        layerValid = false;
        runFrames = 0;
    }

    void InitPango() {
        fontMap = pango_cairo_font_map_new();
        pango = pango_font_map_create_context(fontMap);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(pango, opts);
        cairo_font_options_destroy(opts);
    }

    // ------------------------------------------------------------ sprites

    std::string SpritePath(const std::string& name) const {
        std::string path = spriteDir;
        if (!path.empty() && path.back() != '/') path += '/';
        return path + name + ".png";
    }

    // The picture as kept at full size: A8 for white sprites, RGB24 for
    // opaque ones (the same bytes, so no copy), else ARGB32. Null when the
    // file cannot be read, with the reason in `status` (CAIRO_STATUS_INVALID_SIZE:
    // larger than kMaxSpriteSide on a side).
    SurfacePtr ReadSprite(const std::string& path, bool& white, cairo_status_t& status) {
        white = false;
        // A picture too large to be worth decoding is refused from its header.
        if (const std::optional<PictureSize> size = ReadPngSize(path);
            size && (size->width > kMaxSpriteSide || size->height > kMaxSpriteSide)) {
            status = CAIRO_STATUS_INVALID_SIZE;
            return nullptr;
        }
        SurfacePtr read(cairo_image_surface_create_from_png(path.c_str()));
        status = cairo_surface_status(read.get());
        white = false;
        if (status != CAIRO_STATUS_SUCCESS) return nullptr;
        // PNG files without alpha come back as RGB24: opaque already.
        if (cairo_image_surface_get_format(read.get()) != CAIRO_FORMAT_ARGB32) {
            if (cairo_image_surface_get_format(read.get()) == CAIRO_FORMAT_RGB24) return read;
            return AsArgb(read.get());
        }
        switch (CoverageOf(read.get())) {
            case Coverage::White: {
                white = true;
                SurfacePtr a8 = Convert(read.get(), CAIRO_FORMAT_A8);
                return a8 ? std::move(a8) : std::move(read);
            }
            case Coverage::Opaque: {
                SurfacePtr rgb = SameBytesAsRgb24(read.get());
                return rgb ? std::move(rgb) : std::move(read);
            }
            case Coverage::Other: break;
        }
        return read;
    }

    // An RGB24 surface over the pixels of an ARGB32 one (the two formats lay
    // pixels out alike), keeping the original alive as long as it lives.
    SurfacePtr SameBytesAsRgb24(cairo_surface_t* argb) {
        const int w = cairo_image_surface_get_width(argb), h = cairo_image_surface_get_height(argb);
        const int stride = cairo_image_surface_get_stride(argb);
        if (stride != cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, w)) return nullptr;
        SurfacePtr rgb(cairo_image_surface_create_for_data(cairo_image_surface_get_data(argb), CAIRO_FORMAT_RGB24, w, h, stride));
        if (cairo_surface_status(rgb.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        cairo_surface_reference(argb);
        const auto release = [](void* owner) { cairo_surface_destroy(static_cast<cairo_surface_t*>(owner)); };
        if (cairo_surface_set_user_data(rgb.get(), &ownerKey, argb, release) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(argb);
            return nullptr;
        }
        return rgb;
    }

    Sprite* FindSprite(const std::string& name) {
        auto it = sprites.find(name);
        if (it != sprites.end()) return &it->second;
        Sprite& s = sprites[name];
        const std::string path = SpritePath(name);
        // Only pictures inside the sprite folder, and only of a size worth
        // decoding (the header tells before a byte of the picture is read).
        if (!IsPlainAssetName(name)) {
            s.missing = true;
            log->Warn("sprite \"" + name + "\" refused: the name leaves the sprite folder");
            return &s;
        }
        cairo_status_t status = CAIRO_STATUS_SUCCESS;
        SurfacePtr full = ReadSprite(path, s.white, status);
        if (!full) {
            s.missing = true;
            if (status == CAIRO_STATUS_FILE_NOT_FOUND) {
                log->Warn("sprite \"" + name + "\" not found: " + path);
            } else if (status == CAIRO_STATUS_INVALID_SIZE) {
                log->Warn("sprite \"" + name + "\" refused: larger than " + std::to_string(kMaxSpriteSide) +
                          " pixels on a side: " + path);
            } else {
                log->Warn("sprite \"" + name + "\" cannot be read (" + cairo_status_to_string(status) + "): " + path);
            }
        } else {
            s.levels.push_back(std::move(full));
        }
        return &s;
    }

    static std::size_t BytesOf(cairo_surface_t* img) {
        return img ? static_cast<std::size_t>(cairo_image_surface_get_stride(img)) * cairo_image_surface_get_height(img) : 0;
    }

    // A level to draw `dw` x `dh` from. Large pictures drawn at most at half
    // size (a small window) give up their full-size level, and read it again
    // from the file if it is ever wanted; a tenth of upscaling from the
    // level below is taken first, so a popup overshooting its size does not
    // read the file in the middle of its animation.
    cairo_surface_t* LevelFor(Sprite& s, const std::string& name, double dw, double dh) {
        int level = ChooseLevel(s, dw, dh);
        if (level == 0 && !s.levels[0]) {
            cairo_surface_t* half = s.levels.size() > 1 ? s.levels[1].get() : nullptr;
            if (half && cairo_image_surface_get_width(half) * 1.1 >= dw && cairo_image_surface_get_height(half) * 1.1 >= dh) {
                level = 1;
            } else {
                bool white = false;
                cairo_status_t status = CAIRO_STATUS_SUCCESS;
                s.levels[0] = ReadSprite(SpritePath(name), white, status);
                s.keepFull = true;  // wanted after all: no more dropping
                if (!s.levels[0]) {
                    if (s.levels.size() < 2) return nullptr;
                    level = 1;  // the file went away; make do
                }
            }
        } else if (level >= 1 && s.levels[0] && !s.keepFull && BytesOf(s.levels[0].get()) >= kDropFullBytes) {
            s.levels[0].reset();
        }
        return s.levels[level].get();
    }

    // The smallest level still at least the drawn size, so no level is
    // shrunk by half or more when drawn. Levels are made when first chosen,
    // not to be looked at: a sprite drawn at its full size has no others.
    int ChooseLevel(Sprite& s, double dw, double dh) {
        int level = 0;
        for (;;) {
            if (level + 1 >= static_cast<int>(s.levels.size())) {
                if (s.levelsDone) break;
                cairo_surface_t* last = s.levels.back().get();
                const int lw = cairo_image_surface_get_width(last), lh = cairo_image_surface_get_height(last);
                if (lw <= 1 && lh <= 1) {
                    s.levelsDone = true;
                    break;
                }
                if ((lw + 1) / 2 < dw || (lh + 1) / 2 < dh) break;  // HalfSize's size: too small to be chosen
                SurfacePtr half = HalfSize(last);
                if (!half) {
                    s.levelsDone = true;
                    break;
                }
                s.levels.push_back(std::move(half));
            }
            cairo_surface_t* next = s.levels[level + 1].get();
            if (cairo_image_surface_get_width(next) < dw || cairo_image_surface_get_height(next) < dh) break;
            ++level;
        }
        return level;
    }

    cairo_surface_t* CopyOf(Sprite& s, uint64_t key, const std::function<SurfacePtr()>& make) {
        auto it = s.copies.find(key);
        if (it == s.copies.end()) {
            SurfacePtr img = make();
            if (!img) return nullptr;
            const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(img.get())) *
                                      cairo_image_surface_get_height(img.get());
            it = s.copies.emplace(key, Sprite::Copy{std::move(img), frame, bytes}).first;
            ++copyCount;
            copyBytes += bytes;
        }
        it->second.lastFrame = frame;
        return it->second.image.get();
    }

    // Puts the colour r, g, b at alpha a through the first w x h pixels of
    // the A8 picture `mask`, its top left at (x, y), inside the clip (and
    // `within`, when given). False, with nothing drawn, when that is Cairo's
    // to do here.
    bool DirectMask(double r, double g, double b, double a, cairo_surface_t* mask, double x, double y, int w, int h,
                    const Box* within = nullptr) {
#ifdef CB_HAVE_AVX2_PATH
        if (!directTarget || !HaveAvx2() || cairo_image_surface_get_format(mask) != CAIRO_FORMAT_A8) return false;
        if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b) || !std::isfinite(a)) return false;
        if (!(std::fabs(x) < 1e8 && std::fabs(y) < 1e8)) return false;
        const int mx = static_cast<int>(x), my = static_cast<int>(y);
        if (mx != x || my != y) return false;
        const uint32_t colour = CairoSolid(r, g, b, a);
        cairo_surface_flush(mask);
        cairo_surface_flush(directTarget);
        const unsigned char* mdata = cairo_image_surface_get_data(mask);
        const int mstride = cairo_image_surface_get_stride(mask);
        unsigned char* ddata = cairo_image_surface_get_data(directTarget);
        const int dstride = cairo_image_surface_get_stride(directTarget);
        Box put = {mx, my, mx + std::min(w, cairo_image_surface_get_width(mask)),
                   my + std::min(h, cairo_image_surface_get_height(mask))};
        if (within) put = {std::max(put.x0, within->x0), std::max(put.y0, within->y0), std::min(put.x1, within->x1),
                           std::min(put.y1, within->y1)};
        for (const Box& c : directClip) {
            const Box o = {std::max(put.x0, c.x0), std::max(put.y0, c.y0), std::min(put.x1, c.x1), std::min(put.y1, c.y1)};
            if (o.empty()) continue;
            OverSolidAvx2(colour, mdata + static_cast<std::ptrdiff_t>(o.y0 - my) * mstride + (o.x0 - mx), mstride,
                          ddata + static_cast<std::ptrdiff_t>(o.y0) * dstride + static_cast<std::ptrdiff_t>(o.x0) * 4,
                          dstride, o.x1 - o.x0, o.y1 - o.y0);
            cairo_surface_mark_dirty_rectangle(directTarget, o.x0, o.y0, o.x1 - o.x0, o.y1 - o.y0);
        }
        return true;
#else
        (void)r, (void)g, (void)b, (void)a, (void)mask, (void)x, (void)y, (void)w, (void)h, (void)within;
        return false;
#endif
    }

    // Lets DirectMask draw on `target` inside `clip`, when the boxes do not
    // overlap (where they do, Cairo would put a pixel down once and
    // DirectMask twice) and lie on the surface.
    void AllowDirect(cairo_surface_t* target, const std::vector<Box>& clip) {
        directTarget = nullptr;
        directClip.clear();
        if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32) {
            return;
        }
        const Box all = {0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
        for (std::size_t i = 0; i < clip.size(); ++i) {
            if (clip[i].x0 < all.x0 || clip[i].y0 < all.y0 || clip[i].x1 > all.x1 || clip[i].y1 > all.y1) return;
            for (std::size_t j = i + 1; j < clip.size(); ++j)
                if (clip[i].Meets(clip[j])) return;
        }
        directTarget = target;
        directClip = clip;
    }

    void DrawSprite(const DrawItem& it, const Letterbox& lb) {
        if (it.sprite.empty() || !(it.color.a > 0) || !(it.fill > 0)) return;
        const double dw = it.w * lb.scale, dh = it.h * lb.scale;
        if (!(std::fabs(dw) >= 0.05 && std::fabs(dh) >= 0.05) || !Finite(it.x) || !Finite(it.y)) return;
        Sprite* s = FindSprite(it.sprite);
        if (s->missing) return;
        cairo_surface_t* base = LevelFor(*s, it.sprite, std::fabs(dw), std::fabs(dh));
        if (!base) return;
        // White sprites take the tint as they are drawn; others need a copy.
        const bool tint = !s->white && !IsWhite(it.color);
        const uint32_t rgb = tint ? PackRgb(it.color) : 0xFFFFFF;
        const Vec2 c = lb.ToSurface({it.x, it.y});
        const bool rotated = it.rotation != 0 && Finite(it.rotation);
        const double alpha = Clamp01(it.color.a);

        cairo_pattern_t* pattern = nullptr;
        cairo_save(cr);
        if (!rotated && dw > 0 && dh > 0 && dw < kMaxSizedSide && dh < kMaxSizedSide) {
            // Upright: a copy at the drawn size put down on whole pixels, so
            // Cairo only blends (its fast path) and filters nothing.
            const int sw = std::max(1, static_cast<int>(std::lround(dw)));
            const int sh = std::max(1, static_cast<int>(std::lround(dh)));
            const bool sameSize = sw == cairo_image_surface_get_width(base) && sh == cairo_image_surface_get_height(base);
            cairo_surface_t* img = base;
            if (!sameSize || tint) {
                img = CopyOf(*s, SizedKey(sw, sh, rgb), [&] {
                    SurfacePtr sized = sameSize ? SurfacePtr(cairo_surface_reference(base)) : ScaleTo(base, sw, sh);
                    return tint && sized ? Multiply(sized.get(), rgb) : std::move(sized);
                });
            }
            if (img) {
                const double x0 = std::round(c.x - sw / 2.0), y0 = std::round(c.y - sh / 2.0);
                if (it.fill < 1) {
                    cairo_rectangle(cr, x0, y0, std::round(sw * it.fill), sh);
                    cairo_clip(cr);
                }
                if (s->white && it.fill >= 1 &&
                    DirectMask(it.color.r, it.color.g, it.color.b, alpha, img, x0, y0, sw, sh)) {
                    cairo_restore(cr);
                    return;
                }
                pattern = cairo_pattern_create_for_surface(img);
                cairo_matrix_t m;
                cairo_matrix_init_translate(&m, -x0, -y0);
                cairo_pattern_set_matrix(pattern, &m);
                cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
            }
        } else {
            cairo_surface_t* img = tint ? CopyOf(*s, LevelKey(cairo_image_surface_get_width(base), cairo_image_surface_get_height(base), rgb),
                                             [&] { return Multiply(base, rgb); }) : base;
            if (img) {
                const double lw = cairo_image_surface_get_width(img), lh = cairo_image_surface_get_height(img);
                cairo_translate(cr, c.x, c.y);
                if (rotated) cairo_rotate(cr, it.rotation * kPi / 180);
                if (it.fill < 1) {
                    cairo_rectangle(cr, -dw / 2, -dh / 2, dw * it.fill, dh);
                    cairo_clip(cr);
                }
                cairo_scale(cr, dw / lw, dh / lh);
                pattern = cairo_pattern_create_for_surface(img);
                cairo_matrix_t m;
                cairo_matrix_init_translate(&m, lw / 2, lh / 2);
                cairo_pattern_set_matrix(pattern, &m);
                cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
            }
        }
        if (pattern) {
            if (s->white) {
                cairo_set_source_rgba(cr, it.color.r, it.color.g, it.color.b, alpha);
                cairo_mask(cr, pattern);
            } else {
                cairo_set_source(cr, pattern);
                if (alpha >= 1) cairo_paint(cr);
                else cairo_paint_with_alpha(cr, alpha);
            }
            cairo_pattern_destroy(pattern);
        }
        cairo_restore(cr);
    }

    // ------------------------------------------------------------ rects

    void DrawRect(const DrawItem& it, const Letterbox& lb) {
        if (!(it.color.a > 0) || !(it.fill > 0) || !(it.w > 0) || !(it.h > 0)) return;
        cairo_save(cr);
        cairo_translate(cr, lb.offsetX, lb.offsetY);
        cairo_scale(cr, lb.scale, lb.scale);
        cairo_translate(cr, it.x, it.y);
        if (it.rotation != 0 && Finite(it.rotation)) cairo_rotate(cr, it.rotation * kPi / 180);
        if (it.fill < 1) {
            cairo_rectangle(cr, -it.w / 2, -it.h / 2, it.w * it.fill, it.h);
            cairo_clip(cr);
        }
        RoundedRectPath(cr, -it.w / 2, -it.h / 2, it.w, it.h, it.radius);
        cairo_set_source_rgba(cr, it.color.r, it.color.g, it.color.b, Clamp01(it.color.a));
        cairo_fill(cr);
        cairo_restore(cr);
    }

    // ------------------------------------------------------------ trails

    // A tube along a Catmull-Rom curve through the points: a quad for each
    // short piece, wedges (or a disc, where it bends sharply) at every joint
    // and a disc at each end, all wound the same way. Filled with the non-zero rule their union
    // is covered once, so a translucent trail stays even where it overlaps
    // itself.
    // The curve's points and widths into trailPoints and trailWidths, design
    // pixels; false when the trail draws nothing.
    bool TrailCurve(const DrawItem& it, const Letterbox& lb) {
        const std::size_t n = std::min(it.points.size(), it.widths.size());
        if (n < 2 || !(it.color.a > 0)) return false;
        auto& pts = trailPoints;
        auto& wds = trailWidths;
        pts.clear();
        wds.clear();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Vec2 p0 = it.points[i == 0 ? 0 : i - 1], p1 = it.points[i], p2 = it.points[i + 1],
                       p3 = it.points[std::min(i + 2, n - 1)];
            const float w1 = std::max(0.0f, it.widths[i]), w2 = std::max(0.0f, it.widths[i + 1]);
            const Vec2 d = p2 - p1;
            const double lenPx = std::sqrt(double(d.x) * d.x + double(d.y) * d.y) * lb.scale;
            const int steps = std::clamp(static_cast<int>(lenPx / 8), 1, 12);
            for (int s = 0; s < steps; ++s) {
                const float t = static_cast<float>(s) / steps, t2 = t * t, t3 = t2 * t;
                const auto spline = [&](float a, float b, float c, float e) {
                    return 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - e) * t2 + (3 * b - a - 3 * c + e) * t3);
                };
                pts.push_back({spline(p0.x, p1.x, p2.x, p3.x), spline(p0.y, p1.y, p2.y, p3.y)});
                wds.push_back(Lerp(w1, w2, t));
            }
        }
        pts.push_back(it.points[n - 1]);
        wds.push_back(std::max(0.0f, it.widths[n - 1]));
        return true;
    }

    // The tube of TrailCurve's points: a quad for each short piece, wedges
    // (or a disc, where it bends sharply) at every joint and a disc at each
    // end, in surface pixels. Their union is covered once, so a translucent
    // trail stays even where it overlaps itself: its coverage is worked out
    // here into a scratch A8 picture of the trail's box, which the trail's
    // colour is then put down through (a mask of one picture is among
    // Cairo's quickest operations; its fill of an overlapping path is not).
    void DrawTrail(const DrawItem& it, const Letterbox& lb, const Box& box) {
        if (!TrailCurve(it, lb)) return;
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);  // surface pixels: cr draws untransformed here
        const Box area = {std::max(box.x0, Floor(cx0)), std::max(box.y0, Floor(cy0)), std::min(box.x1, Ceil(cx1)),
                          std::min(box.y1, Ceil(cy1))};
        if (area.empty()) return;
        const auto& pts = trailPoints;
        const auto& wds = trailWidths;
        tube.Clear();
        const double k = lb.scale, ox = lb.offsetX, oy = lb.offsetY;
        const auto at = [&](double x, double y) { return TubeRaster::Point{x * k + ox, y * k + oy}; };
        const double minHalf = 0.25 / k;  // a quarter of a surface pixel
        const auto disc = [&](std::size_t i) {
            if (!(wds[i] / 2 > minHalf) || !Finite(pts[i].x) || !Finite(pts[i].y)) return;
            tube.AddDisc(at(pts[i].x, pts[i].y), wds[i] / 2 * k);
        };
        bool havePrev = false;
        double pnx = 0, pny = 0;  // the unit normal of the piece before
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Vec2 a = pts[i], b = pts[i + 1];
            const double h0 = wds[i] / 2, h1 = wds[i + 1] / 2;
            double dx = b.x - a.x, dy = b.y - a.y;
            const double len = std::sqrt(dx * dx + dy * dy);
            if (!std::isfinite(len) || !std::isfinite(h0) || !std::isfinite(h1)) {
                havePrev = false;
                continue;
            }
            if (len < 1e-6) continue;
            dx /= len;
            dy /= len;
            const double nx = -dy, ny = dx;
            if (havePrev && h0 > minHalf) {
                if (pnx * nx + pny * ny > 0.95) {
                    // A gentle bend: the wedges are as good as round.
                    tube.AddPolygon({at(a.x, a.y), at(a.x + pnx * h0, a.y + pny * h0), at(a.x + nx * h0, a.y + ny * h0)});
                    tube.AddPolygon({at(a.x, a.y), at(a.x - pnx * h0, a.y - pny * h0), at(a.x - nx * h0, a.y - ny * h0)});
                } else {
                    disc(i);
                }
            }
            if (h0 > minHalf || h1 > minHalf) {
                tube.AddPolygon({at(a.x + nx * h0, a.y + ny * h0), at(b.x + nx * h1, b.y + ny * h1),
                                 at(b.x - nx * h1, b.y - ny * h1), at(a.x - nx * h0, a.y - ny * h0)});
            }
            pnx = nx;
            pny = ny;
            havePrev = true;
        }
        disc(0);
        disc(pts.size() - 1);

        const int w = area.x1 - area.x0, h = area.y1 - area.y0;
        if (!TrailMask(w, h)) return;
        cairo_surface_flush(trailMask.get());
        tube.Paint(area.x0, area.y0, w, h, cairo_image_surface_get_data(trailMask.get()),
                   cairo_image_surface_get_stride(trailMask.get()));
        cairo_surface_mark_dirty_rectangle(trailMask.get(), 0, 0, w, h);

        if (DirectMask(it.color.r, it.color.g, it.color.b, Clamp01(it.color.a), trailMask.get(), area.x0, area.y0, w, h,
                       &area)) {
            return;
        }
        cairo_save(cr);
        cairo_rectangle(cr, area.x0, area.y0, w, h);
        cairo_clip(cr);
        cairo_set_source_rgba(cr, it.color.r, it.color.g, it.color.b, Clamp01(it.color.a));
        cairo_mask_surface(cr, trailMask.get(), area.x0, area.y0);
        cairo_restore(cr);
    }

    // The scratch A8 picture for trails, at least w x h; false when it
    // cannot be had.
    bool TrailMask(int w, int h) {
        if (trailMask && cairo_image_surface_get_width(trailMask.get()) >= w &&
            cairo_image_surface_get_height(trailMask.get()) >= h) {
            return true;
        }
        const int mw = trailMask ? std::max(w, cairo_image_surface_get_width(trailMask.get())) : w;
        const int mh = trailMask ? std::max(h, cairo_image_surface_get_height(trailMask.get())) : h;
        trailMask.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh));
        if (cairo_surface_status(trailMask.get()) == CAIRO_STATUS_SUCCESS) return true;
        trailMask.reset();
        return false;
    }

    // ------------------------------------------------------------ text

    // Korean is written with spaces between words and wraps only there;
    // Pango would break between any two Hangul syllables. Each run of
    // letters between spaces that holds Hangul is kept on one line, unless
    // it is wider than the line on its own. Japanese and Chinese still break
    // between characters, other scripts at their usual places.
    static void KeepKoreanWordsWhole(PangoLayout* layout) {
        const char* text = pango_layout_get_text(layout);
        const int lineWidth = pango_layout_get_width(layout);
        auto isHangul = [](gunichar c) {
            return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
                   (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
        };
        PangoLayout* measure = nullptr;  // one word at a time, unwrapped
        PangoAttrList* attrs = nullptr;
        const char* word = nullptr;  // the start of the run of letters we are in
        bool hangul = false;
        for (const char* p = text;; p = g_utf8_next_char(p)) {
            const gunichar c = *p ? g_utf8_get_char(p) : 0;
            if (c == 0 || g_unichar_isspace(c)) {
                if (word && hangul && g_utf8_strlen(word, p - word) > 1) {
                    if (!measure) {
                        measure = pango_layout_copy(layout);
                        pango_layout_set_width(measure, -1);
                    }
                    pango_layout_set_text(measure, word, static_cast<int>(p - word));
                    int w = 0;
                    pango_layout_get_size(measure, &w, nullptr);
                    if (w <= lineWidth) {
                        if (!attrs) attrs = pango_attr_list_new();
                        PangoAttribute* a = pango_attr_allow_breaks_new(FALSE);
                        a->start_index = static_cast<guint>(word - text);
                        a->end_index = static_cast<guint>(p - text);
                        pango_attr_list_insert(attrs, a);
                    }
                }
                word = nullptr;
                hangul = false;
                if (c == 0) break;
                continue;
            }
            if (!word) word = p;
            hangul = hangul || isHangul(c);
        }
        if (measure) g_object_unref(measure);
        if (!attrs) return;
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }

    PlacedLayout Layout(const DrawItem& it, double k) {
        PlacedLayout out;
        out.layout.reset(pango_layout_new(pango));
        PangoLayout* layout = out.layout.get();
        PangoFontDescription* fd = pango_font_description_new();
        // The item's own family first; ours and then fontconfig cover what it lacks.
        const std::string family = it.font.empty() ? families : it.font + ", " + families;
        pango_font_description_set_family(fd, family.c_str());
        pango_font_description_set_weight(fd, it.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(fd, it.fontSize * k * PANGO_SCALE);
        pango_layout_set_font_description(layout, fd);
        pango_font_description_free(fd);

        const double boxW = it.w > 0 ? it.w * k : 0;
        const PangoAlignment align =
            it.align == 0 ? PANGO_ALIGN_LEFT : (it.align == 2 ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_CENTER);
        pango_layout_set_alignment(layout, align);
        if (boxW >= 1) {
            pango_layout_set_width(layout, static_cast<int>(boxW * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        }
        if (g_utf8_validate(it.text.data(), static_cast<gssize>(it.text.size()), nullptr)) {
            pango_layout_set_text(layout, it.text.data(), static_cast<int>(it.text.size()));
        } else {
            gchar* valid = g_utf8_make_valid(it.text.data(), static_cast<gssize>(it.text.size()));
            pango_layout_set_text(layout, valid, -1);
            g_free(valid);
        }
        if (boxW >= 1) KeepKoreanWordsWhole(layout);

        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, &out.ink, &logical);
        double x;
        if (boxW >= 1) {
            x = -boxW / 2;  // Pango aligns the lines inside the box
        } else {
            x = it.align == 0 ? 0 : (it.align == 2 ? -logical.width : -logical.width / 2.0);
            x -= logical.x;
        }
        out.x = std::round(x);
        out.y = std::round(-(logical.y + logical.height / 2.0));
        out.outlineHalf = it.outline.a > 0 ? std::max(1.0, std::max(1.5, it.fontSize * 0.06) * k) : 0;
        return out;
    }

    // Outline, then the letters in the item's colour at full alpha; the
    // caller applies the item's alpha to both together.
    static void PaintLayout(cairo_t* c, const PlacedLayout& pl, const DrawItem& it) {
        if (pl.outlineHalf > 0) {
            cairo_move_to(c, pl.x, pl.y);
            pango_cairo_layout_path(c, pl.layout.get());
            cairo_set_line_width(c, 2 * pl.outlineHalf);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_set_source_rgba(c, it.outline.r, it.outline.g, it.outline.b, Clamp01(it.outline.a));
            cairo_stroke(c);
        }
        cairo_set_source_rgb(c, it.color.r, it.color.g, it.color.b);
        cairo_move_to(c, pl.x, pl.y);
        pango_cairo_show_layout(c, pl.layout.get());
    }

    const std::string& TextKey(const DrawItem& it, double k) {
        std::string& key = keyScratch;
        key.assign(it.text);
        key.push_back('\0');
        key.append(it.font);
        key.push_back('\0');
        AppendBytes(key, static_cast<float>(it.fontSize * k));
        AppendBytes(key, static_cast<float>(it.w > 0 ? it.w * k : 0));
        AppendBytes(key, static_cast<int8_t>(it.align));
        AppendBytes(key, static_cast<int8_t>(it.bold));
        AppendBytes(key, PackRgb(it.color));
        if (it.outline.a > 0) {
            AppendBytes(key, PackRgb(it.outline));
            AppendBytes(key, ToByte(it.outline.a));
        }
        return key;
    }

    // The picture of a text item, made on first use; null for text too big
    // to keep (`tooBig`) or that draws nothing.
    TextImage* TextFor(const DrawItem& it, const Letterbox& lb, bool& tooBig) {
        tooBig = false;
        if (it.text.empty() || !(it.color.a > 0)) return nullptr;
        const double k = lb.scale;
        const double px = it.fontSize * k;
        if (!(px >= 1) || !(px < 1e5) || !Finite(it.x) || !Finite(it.y)) return nullptr;
        const std::string& key = TextKey(it, k);
        auto found = texts.find(key);
        if (found == texts.end()) {
            PlacedLayout pl = Layout(it, k);
            const int pad = static_cast<int>(std::ceil(pl.outlineHalf)) + 2;
            const int left = static_cast<int>(std::floor(pl.x + pl.ink.x)) - pad;
            const int top = static_cast<int>(std::floor(pl.y + pl.ink.y)) - pad;
            const int right = static_cast<int>(std::ceil(pl.x + pl.ink.x + pl.ink.width)) + pad;
            const int bottom = static_cast<int>(std::ceil(pl.y + pl.ink.y + pl.ink.height)) + pad;
            const int iw = right - left, ih = bottom - top;
            if (iw > kMaxTextImageSide || ih > kMaxTextImageSide) {
                tooBig = true;
                return nullptr;
            }
            TextImage ti;
            ti.image.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih));
            cairo_t* tc = cairo_create(ti.image.get());
            cairo_translate(tc, -left, -top);
            PaintLayout(tc, pl, it);
            cairo_destroy(tc);
            cairo_surface_flush(ti.image.get());
            ti.originX = -left;
            ti.originY = -top;
            ti.bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(ti.image.get())) * ih;
            textBytes += ti.bytes;
            found = texts.emplace(key, std::move(ti)).first;
        }
        found->second.lastFrame = frame;
        return &found->second;
    }

    // Draws a text item from its picture (from TextFor), or straight onto
    // the frame when it was too big to keep.
    void DrawText(const DrawItem& it, const Letterbox& lb, TextImage* picture, bool tooBig) {
        if (!picture && !tooBig) return;
        const Vec2 c = lb.ToSurface({it.x, it.y});
        const bool rotated = it.rotation != 0 && Finite(it.rotation);
        const double alpha = Clamp01(it.color.a);
        if (!picture) {
            PlacedLayout pl = Layout(it, lb.scale);
            cairo_save(cr);
            cairo_translate(cr, c.x, c.y);
            if (rotated) cairo_rotate(cr, it.rotation * kPi / 180);
            cairo_push_group(cr);
            PaintLayout(cr, pl, it);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            return;
        }
        const TextImage& ti = *picture;
        cairo_save(cr);
        if (rotated) {
            cairo_translate(cr, c.x, c.y);
            cairo_rotate(cr, it.rotation * kPi / 180);
            cairo_set_source_surface(cr, ti.image.get(), -ti.originX, -ti.originY);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        } else {
            cairo_set_source_surface(cr, ti.image.get(), std::round(c.x) - ti.originX, std::round(c.y) - ti.originY);
        }
        if (alpha >= 1) cairo_paint(cr);
        else cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }

    // ------------------------------------------------------------ what changed

    // Where each item of the frame draws, and its text picture.
    struct Planned {
        Box box;
        TextImage* text = nullptr;
        bool textTooBig = false;
    };

    static int Floor(double v) { return static_cast<int>(std::clamp(std::floor(v), -1e9, 1e9)); }
    static int Ceil(double v) { return static_cast<int>(std::clamp(std::ceil(v), -1e9, 1e9)); }
    static Box BoxOf(double x0, double y0, double x1, double y1) {
        if (!(x1 > x0) || !(y1 > y0)) return {};  // also NaN
        return {Floor(x0), Floor(y0), Ceil(x1), Ceil(y1)};
    }
    // A w x h rectangle centred on c, turned `degrees`, grown by `margin`.
    static Box TurnedBox(Vec2 c, double w, double h, double degrees, double margin) {
        double hw = std::fabs(w) / 2, hh = std::fabs(h) / 2;
        if (degrees != 0 && Finite(static_cast<float>(degrees))) {
            const double r = degrees * kPi / 180, co = std::fabs(std::cos(r)), si = std::fabs(std::sin(r));
            const double ew = hw * co + hh * si, eh = hw * si + hh * co;
            hw = ew;
            hh = eh;
        }
        return BoxOf(c.x - hw - margin, c.y - hh - margin, c.x + hw + margin, c.y + hh + margin);
    }

    // The pixels an item can touch (a little more is fine, less never),
    // found the way its Draw function goes about it. Text pictures are made
    // here, and the sprite copies an item uses are marked as used, so what
    // stays on screen keeps its copies while nothing redraws it.
    Planned Plan(const DrawItem& it, const Letterbox& lb) {
        Planned p;
        switch (it.kind) {
            case DrawItem::Kind::Sprite: {
                if (it.sprite.empty() || !(it.color.a > 0) || !(it.fill > 0)) break;
                const double dw = it.w * lb.scale, dh = it.h * lb.scale;
                if (!(std::fabs(dw) >= 0.05 && std::fabs(dh) >= 0.05) || !Finite(it.x) || !Finite(it.y)) break;
                Sprite* sp = FindSprite(it.sprite);
                if (sp->missing) break;
                const Vec2 c = lb.ToSurface({it.x, it.y});
                const bool rotated = it.rotation != 0 && Finite(it.rotation);
                if (!rotated && dw > 0 && dh > 0 && dw < kMaxSizedSide && dh < kMaxSizedSide) {
                    const int sw = std::max(1, static_cast<int>(std::lround(dw)));
                    const int sh = std::max(1, static_cast<int>(std::lround(dh)));
                    const double x0 = std::round(c.x - sw / 2.0), y0 = std::round(c.y - sh / 2.0);
                    p.box = BoxOf(x0 - 1, y0 - 1, x0 + sw + 1, y0 + sh + 1);
                    const bool tint = !sp->white && !IsWhite(it.color);
                    auto copy = sp->copies.find(SizedKey(sw, sh, tint ? PackRgb(it.color) : 0xFFFFFF));
                    if (copy != sp->copies.end()) copy->second.lastFrame = frame;
                } else {
                    p.box = TurnedBox(c, dw, dh, rotated ? it.rotation : 0, 2);
                }
                break;
            }
            case DrawItem::Kind::Rect: {
                if (!(it.color.a > 0) || !(it.fill > 0) || !(it.w > 0) || !(it.h > 0)) break;
                if (!Finite(it.x) || !Finite(it.y)) break;
                p.box = TurnedBox(lb.ToSurface({it.x, it.y}), it.w * lb.scale, it.h * lb.scale, it.rotation, 2);
                break;
            }
            case DrawItem::Kind::Text: {
                p.text = TextFor(it, lb, p.textTooBig);
                const Vec2 c = lb.ToSurface({it.x, it.y});
                if (p.textTooBig) {
                    p.box = {std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::min() / 2,
                             std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2};
                } else if (p.text) {
                    const int iw = cairo_image_surface_get_width(p.text->image.get());
                    const int ih = cairo_image_surface_get_height(p.text->image.get());
                    if (it.rotation != 0 && Finite(it.rotation)) {
                        // The picture turns about the anchor, which need not be its centre.
                        const double r = it.rotation * kPi / 180, co = std::cos(r), si = std::sin(r);
                        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
                        for (double px : {-double(p.text->originX), double(iw - p.text->originX)}) {
                            for (double py : {-double(p.text->originY), double(ih - p.text->originY)}) {
                                const double x = c.x + px * co - py * si, y = c.y + px * si + py * co;
                                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                            }
                        }
                        p.box = BoxOf(x0 - 2, y0 - 2, x1 + 2, y1 + 2);
                    } else {
                        const double x = std::round(c.x) - p.text->originX, y = std::round(c.y) - p.text->originY;
                        p.box = BoxOf(x - 1, y - 1, x + iw + 1, y + ih + 1);
                    }
                }
                break;
            }
            case DrawItem::Kind::Trail: {
                if (!TrailCurve(it, lb)) break;
                double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
                for (std::size_t i = 0; i < trailPoints.size(); ++i) {
                    const Vec2 q = trailPoints[i];
                    const double half = trailWidths[i] / 2;
                    if (!Finite(q.x) || !Finite(q.y) || !std::isfinite(half)) continue;
                    x0 = std::min(x0, q.x - half), x1 = std::max(x1, q.x + half);
                    y0 = std::min(y0, q.y - half), y1 = std::max(y1, q.y + half);
                }
                const Vec2 a = lb.ToSurface({static_cast<float>(std::max(x0, -1e9)), static_cast<float>(std::max(y0, -1e9))});
                const Vec2 b = lb.ToSurface({static_cast<float>(std::min(x1, 1e9)), static_cast<float>(std::min(y1, 1e9))});
                p.box = BoxOf(a.x - 2, a.y - 2, b.x + 2, b.y + 2);
                break;
            }
        }
        return p;
    }

    static bool SameItem(const DrawItem& a, const DrawItem& b) {
        return a.kind == b.kind && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.color == b.color &&
               a.rotation == b.rotation && a.fill == b.fill && a.radius == b.radius && a.sprite == b.sprite &&
               a.text == b.text && a.fontSize == b.fontSize && a.bold == b.bold && a.align == b.align &&
               a.outline == b.outline && a.font == b.font && a.points == b.points && a.widths == b.widths;
    }

    // Adds a box to the region to paint again, kept as a few rectangles:
    // boxes that touch or nearly touch become one.
    void AddDirty(Box b, const Box& within) {
        b = {std::max(b.x0, within.x0), std::max(b.y0, within.y0), std::min(b.x1, within.x1), std::min(b.y1, within.y1)};
        if (b.empty()) return;
        constexpr int kNear = 8;
        for (std::size_t i = 0; i < dirty.size();) {
            const Box& r = dirty[i];
            if (r.x0 - kNear < b.x1 && b.x0 < r.x1 + kNear && r.y0 - kNear < b.y1 && b.y0 < r.y1 + kNear) {
                b = b.Union(r);
                dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;  // the larger box may now reach others
            } else {
                ++i;
            }
        }
        dirty.push_back(b);
        constexpr std::size_t kMaxRects = 48;
        while (dirty.size() > kMaxRects) {
            // Join the two whose union wastes the least.
            std::size_t bi = 0, bj = 1;
            long long best = std::numeric_limits<long long>::max();
            for (std::size_t i = 0; i < dirty.size(); ++i) {
                for (std::size_t j = i + 1; j < dirty.size(); ++j) {
                    const long long waste = dirty[i].Union(dirty[j]).Area() - dirty[i].Area() - dirty[j].Area();
                    if (waste < best) best = waste, bi = i, bj = j;
                }
            }
            dirty[bi] = dirty[bi].Union(dirty[bj]);
            dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(bj));
        }
    }

    // The region where the new list can differ from the one on screen: the
    // boxes, old and new, of every item not matched by an equal item in the
    // same order. Equal items are matched walking both lists, looking a
    // little way ahead in either when they part (an item put in or taken
    // out). A pixel outside the region is covered by matched items only, the
    // same items in the same order as before, so it stays as it is.
    void FindChanges(const std::vector<DrawItem>& items, const Box& within) {
        constexpr std::size_t kLookAhead = 48;
        const std::size_t n = shown.size(), m = items.size();
        std::size_t i = 0, j = 0;
        while (i < n && j < m) {
            if (SameItem(shown[i], items[j])) {
                ++i, ++j;
                continue;
            }
            std::size_t skipOld = 0, skipNew = 0;
            for (std::size_t d = 1; d <= kLookAhead && i + d < n; ++d) {
                if (SameItem(shown[i + d], items[j])) {
                    skipOld = d;
                    break;
                }
            }
            for (std::size_t d = 1; d <= kLookAhead && j + d < m && (skipOld == 0 || d < skipOld); ++d) {
                if (SameItem(shown[i], items[j + d])) {
                    skipNew = d;
                    break;
                }
            }
            if (skipNew > 0) {
                for (; skipNew > 0; --skipNew) AddDirty(plan[j++].box, within);
            } else if (skipOld > 0) {
                for (; skipOld > 0; --skipOld) AddDirty(shownBoxes[i++], within);
            } else {
                AddDirty(shownBoxes[i++], within);
                AddDirty(plan[j++].box, within);
            }
        }
        for (; i < n; ++i) AddDirty(shownBoxes[i], within);
        for (; j < m; ++j) AddDirty(plan[j].box, within);
    }

    // ------------------------------------------------------------ painting

    std::vector<Planned> plan;  // this frame's, item by item

    bool SameSurround(const std::vector<DrawItem>& s) const {
        if (s.size() != shownSurround.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (!SameItem(s[i], shownSurround[i])) return false;
        return true;
    }

    void DrawAt(const DrawItem& it, const Planned& p, const Letterbox& lb) {
        switch (it.kind) {
            case DrawItem::Kind::Sprite: DrawSprite(it, lb); break;
            case DrawItem::Kind::Rect: DrawRect(it, lb); break;
            case DrawItem::Kind::Text: DrawText(it, lb, p.text, p.textTooBig); break;
            case DrawItem::Kind::Trail: DrawTrail(it, lb, p.box); break;
        }
    }

    // The clear colour over the bar colour, so the frame is always opaque.
    void PaintClear(cairo_t* c, const Color& cc) {
        const float a = Clamp01(cc.a);
        cairo_set_source_rgb(c, cc.r * a + kBarColor.r * (1 - a), cc.g * a + kBarColor.g * (1 - a),
                             cc.b * a + kBarColor.b * (1 - a));
        cairo_paint(c);
    }

    bool LayerFits(const DrawList& list) const {
        if (!layerValid || layerItems.size() > list.items.size() || !(layerClear == list.clear)) return false;
        for (std::size_t i = 0; i < layerItems.size(); ++i) {
            if (!SameItem(layerItems[i], list.items[i])) return false;
        }
        return true;
    }

    // Paints the clear colour and the first `count` items into the layer.
    void BuildLayer(const DrawList& list, std::size_t count, const Letterbox& lb, const Box& design) {
        if (!layer) {
            layer.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
            if (cairo_surface_status(layer.get()) != CAIRO_STATUS_SUCCESS) {
                layer.reset();
                return;
            }
            layerCr = cairo_create(layer.get());
        }
        cairo_t* frameCr = cr;
        cr = layerCr;  // the Draw functions draw on cr
        cairo_save(cr);
        cairo_rectangle(cr, design.x0, design.y0, design.x1 - design.x0, design.y1 - design.y0);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        PaintClear(cr, list.clear);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        AllowDirect(layer.get(), {design});
        for (std::size_t i = 0; i < count; ++i) DrawAt(list.items[i], plan[i], lb);
        directTarget = nullptr;
        cairo_restore(cr);
        cairo_surface_flush(layer.get());
        cr = frameCr;
        layerItems.assign(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(count));
        layerClear = list.clear;
        layerValid = true;
        runFrames = 0;
    }

    // Whether the layer serves this frame, (re)made when the bottom of the
    // list has stayed the same for a few frames: three frames when there is
    // none that fits, half a second when more items than it holds have
    // stayed. `common` is how many items at the bottom are the same as in
    // the frame before.
    bool UseLayer(const DrawList& list, std::size_t common, const Letterbox& lb, const Box& design) {
        constexpr int kFramesToMake = 3, kFramesToGrow = 30;
        constexpr std::size_t kFewest = 2;  // fewer items are as quick to draw as to copy
        if (!shownValid) {
            runFrames = 0;
        } else {
            runMin = runFrames == 0 ? common : std::min(runMin, common);
            ++runFrames;
        }
        const bool fits = LayerFits(list);
        if (!fits) layerValid = false;
        if (!fits && runFrames >= kFramesToMake) {
            if (runMin >= kFewest) {
                BuildLayer(list, runMin, lb, design);
                return layerValid;
            }
            runFrames = 0;
        } else if (fits && runFrames >= kFramesToGrow) {
            if (runMin > layerItems.size()) BuildLayer(list, runMin, lb, design);
            runFrames = 0;
        }
        return fits;
    }

    // Paints the frame inside `region` (boxes within the design screen):
    // the layer or the clear colour, then every item that reaches it.
    void PaintRegion(const DrawList& list, const std::vector<Box>& region, bool withLayer, const Letterbox& lb) {
        cairo_save(cr);
        cairo_new_path(cr);
        for (const Box& b : region) cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        std::size_t from = 0;
        if (withLayer) {
            cairo_set_source_surface(cr, layer.get(), 0, 0);
            cairo_paint(cr);
            from = layerItems.size();
        } else {
            PaintClear(cr, list.clear);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        AllowDirect(surface.get(), region);
        const bool one = region.size() == 1;
        for (std::size_t i = from; i < list.items.size(); ++i) {
            const Box& b = plan[i].box;
            if (b.empty()) continue;
            bool reaches = false;
            if (one) {
                reaches = b.Meets(region[0]);
            } else {
                for (const Box& r : region) {
                    if (b.Meets(r)) {
                        reaches = true;
                        break;
                    }
                }
            }
            if (reaches) DrawAt(list.items[i], plan[i], lb);
        }
        directTarget = nullptr;
        cairo_restore(cr);
    }

    // ------------------------------------------------------------ caches

    void Sweep() {
        const bool periodic = frame % 30 == 0;
        if (periodic || textBytes > kTextCacheBytes) {
            const bool squeeze = textBytes > kTextCacheBytes;
            for (auto it = texts.begin(); it != texts.end();) {
                const bool stale = it->second.lastFrame + kCacheFrames < frame;
                if (stale || (squeeze && it->second.lastFrame != frame)) {
                    textBytes -= it->second.bytes;
                    it = texts.erase(it);
                } else {
                    ++it;
                }
            }
        }
        const bool tooManyCopies = copyCount > kSpriteCopies || copyBytes > kSpriteCopyBytes;
        if (periodic || tooManyCopies) {
            for (auto& [name, s] : sprites) {
                for (auto it = s.copies.begin(); it != s.copies.end();) {
                    const bool stale = it->second.lastFrame + kCacheFrames < frame;
                    if (stale || (tooManyCopies && it->second.lastFrame != frame)) {
                        --copyCount;
                        copyBytes -= it->second.bytes;
                        it = s.copies.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
        }
    }

    void ClearTextCache() {
        texts.clear();
        textBytes = 0;
    }
};

CairoRenderer::CairoRenderer(int width, int height, std::string spriteDir, Log* log)
    : impl_(std::make_unique<Impl>()) {
    impl_->spriteDir = std::move(spriteDir);
    impl_->log = log ? log : &impl_->ownLog;
    impl_->InitPango();
    impl_->MakeSurface(width, height);
}

CairoRenderer::~CairoRenderer() = default;

void CairoRenderer::Resize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    const bool sameSize = width == impl_->width && height == impl_->height;
    if (sameSize && !impl_->borrowed) return;
    impl_->MakeSurface(width, height);
    // Text pictures are made for one scale.
    if (!sameSize) impl_->ClearTextCache();
}

bool CairoRenderer::DrawInto(unsigned char* pixels, int width, int height, int stride) {
    if (!pixels || width < 1 || height < 1 || stride < cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) ||
        stride % 4 != 0) {
        return false;
    }
    SurfacePtr target(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride));
    if (cairo_surface_status(target.get()) != CAIRO_STATUS_SUCCESS) return false;
    const bool sameSize = width == impl_->width && height == impl_->height;
    impl_->UseSurface(std::move(target), width, height);
    impl_->borrowed = true;
    // Text pictures are made for one scale.
    if (!sameSize) impl_->ClearTextCache();
    return true;
}

void CairoRenderer::Draw(const DrawList& list) {
    Impl& m = *impl_;
    ++m.frame;
    m.damage.clear();
    cairo_t* cr = m.cr;
    if (m.width == 0 || m.height == 0 || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    const Letterbox lb = letterbox();
    const auto& items = list.items;

    // The design screen on whole pixels: a clip on the pixel grid keeps
    // Cairo on its fast paths. A pixel the screen only partly covers is left
    // to the bars and the surroundings: painted with the clear colour under
    // the screen's edge, it showed as a thin line of that colour.
    Impl::Box design;
    design.x0 = std::clamp(static_cast<int>(std::ceil(lb.offsetX - 1e-3f)), 0, m.width);
    design.y0 = std::clamp(static_cast<int>(std::ceil(lb.offsetY - 1e-3f)), 0, m.height);
    design.x1 = std::clamp(static_cast<int>(std::floor(lb.offsetX + DrawList::kDesignWidth * lb.scale + 1e-3f)), 0, m.width);
    design.y1 = std::clamp(static_cast<int>(std::floor(lb.offsetY + DrawList::kDesignHeight * lb.scale + 1e-3f)), 0, m.height);
    const bool drawable = lb.scale > 0 && !design.empty();

    m.plan.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) m.plan[i] = drawable ? m.Plan(items[i], lb) : Impl::Planned{};

    std::size_t common = 0;
    if (m.shownValid) {
        const std::size_t n = std::min(items.size(), m.shown.size());
        while (common < n && Impl::SameItem(items[common], m.shown[common])) ++common;
    }
    const bool withLayer = m.partial && drawable && m.UseLayer(list, common, lb, design);

    bool full = !m.partial || !m.shownValid || !(m.shownClear == list.clear) || !m.SameSurround(list.surround);
    m.dirty.clear();
    if (!full && drawable) {
        m.FindChanges(items, design);
        long long area = 0;
        for (const Impl::Box& b : m.dirty) area += b.Area();
        // Past most of the screen, one box is quicker than many.
        if (area * 10 > design.Area() * 7) m.dirty.assign(1, design);
    }

    if (full) {
        cairo_save(cr);
        if (design.x0 > 0 || design.y0 > 0 || design.x1 < m.width || design.y1 < m.height) {
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(cr, kBarColor.r, kBarColor.g, kBarColor.b);
            cairo_paint(cr);
            // The scene's own surroundings over the bars; the design screen is painted over them.
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            if (lb.scale > 0)
                for (const DrawItem& it : list.surround) {
                    if (it.kind == DrawItem::Kind::Sprite) m.DrawSprite(it, lb);
                    else if (it.kind == DrawItem::Kind::Rect) m.DrawRect(it, lb);
                }
        }
        cairo_restore(cr);
        if (drawable) m.PaintRegion(list, {design}, withLayer, lb);
        m.damage.push_back({0, 0, m.width, m.height});
    } else if (!m.dirty.empty()) {
        m.PaintRegion(list, m.dirty, withLayer, lb);
        for (const Impl::Box& b : m.dirty) m.damage.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    }
    cairo_surface_flush(m.surface.get());

    m.shown = items;
    m.shownBoxes.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) m.shownBoxes[i] = m.plan[i].box;
    m.shownClear = list.clear;
    m.shownSurround = list.surround;
    m.shownValid = true;
    m.Sweep();
}

bool CairoRenderer::Preload(const std::string& name) {
    if (name.empty() || impl_->sprites.count(name)) return false;
    impl_->FindSprite(name);
    return true;
}

std::size_t CairoRenderer::Warm(const DrawList& list, std::size_t from, double budgetMs) {
    Impl& m = *impl_;
    const Letterbox lb = letterbox();
    const std::size_t count = list.items.size(), all = count + list.surround.size();
    if (!(lb.scale > 0)) return all;
    // Drawn onto a surface of one pixel: each picture is made and kept as a
    // frame would make it, and the painting costs nothing.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* scratchCr = cairo_create(scratch);
    cairo_t* frameCr = m.cr;
    m.cr = scratchCr;
    const auto start = std::chrono::steady_clock::now();
    std::size_t i = from;
    for (; i < all; ++i) {
        if (i > from && std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs)
            break;
        const DrawItem& it = i < count ? list.items[i] : list.surround[i - count];
        m.DrawAt(it, m.Plan(it, lb), lb);
    }
    m.cr = frameCr;
    cairo_destroy(scratchCr);
    cairo_surface_destroy(scratch);
    return i;
}

const std::vector<PixelRect>& CairoRenderer::Damage() const { return impl_->damage; }

void CairoRenderer::SetPartialRedraw(bool on) {
    impl_->partial = on;
    impl_->shownValid = false;
    if (!on) impl_->DropLayer();
}

void CairoRenderer::Invalidate() { impl_->shownValid = false; }

void CairoRenderer::SetDefaultFamilies(const std::string& families) {
    if (families == impl_->families) return;
    impl_->families = families;
    impl_->ClearTextCache();
    impl_->shownValid = false;
    impl_->DropLayer();
}
const std::string& CairoRenderer::DefaultFamilies() const { return impl_->families; }

std::vector<std::string> CairoRenderer::TextLines(const DrawItem& item) {
    std::vector<std::string> lines;
    if (item.text.empty() || !(item.fontSize > 0)) return lines;
    auto pl = impl_->Layout(item, letterbox().scale);
    const std::string text = pango_layout_get_text(pl.layout.get());
    std::vector<size_t> starts;
    for (GSList* l = pango_layout_get_lines_readonly(pl.layout.get()); l; l = l->next)
        starts.push_back(static_cast<size_t>(static_cast<const PangoLayoutLine*>(l->data)->start_index));
    for (size_t i = 0; i < starts.size(); ++i)
        lines.push_back(text.substr(starts[i], (i + 1 < starts.size() ? starts[i + 1] : text.size()) - starts[i]));
    return lines;
}

int CairoRenderer::width() const { return impl_->width; }
int CairoRenderer::height() const { return impl_->height; }
Letterbox CairoRenderer::letterbox() const { return Letterbox::Fit(impl_->width, impl_->height); }
cairo_surface_t* CairoRenderer::surface() const { return impl_->surface.get(); }
Log& CairoRenderer::log() { return *impl_->log; }

bool CairoRenderer::WritePng(const std::string& path) const {
    if (impl_->width == 0 || impl_->height == 0) return false;
    if (cairo_surface_status(impl_->surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    return cairo_surface_write_to_png(impl_->surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

CairoRenderer::CacheStats CairoRenderer::cacheStats() const {
    CacheStats s;
    s.spritesKnown = impl_->sprites.size();
    for (const auto& [name, sprite] : impl_->sprites) {
        for (const auto& level : sprite.levels) s.spriteBytes += Impl::BytesOf(level.get());
    }
    s.spriteCopies = impl_->copyCount;
    s.spriteCopyBytes = impl_->copyBytes;
    s.textImages = impl_->texts.size();
    s.textBytes = impl_->textBytes;
    s.layerItems = impl_->layerValid ? impl_->layerItems.size() : 0;
    return s;
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    if (!(r > 0)) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

}  // namespace cb
