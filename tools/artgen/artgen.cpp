// artgen OUTPUT_DIR
//
// Paints every game sprite into OUTPUT_DIR as NAME.png and writes
// OUTPUT_DIR/colors.txt with one line "NAME R G B" per brick sprite: the
// colour of the sprite's centre pixel (96, 96). The output depends on nothing
// but this program, so two runs give the same files.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <cairo-svg.h>

#include "sprites.h"

namespace {

using cb::art::Fonts;
using cb::art::Image;
using cb::art::Rgb;
using cb::art::SpriteJob;

struct JobResult {
    std::string error;  // empty when the sprite was written
    Rgb centre;
};

// The top-left patch of every brick must show its value's face colour.
std::string CheckBrickProbe(const Image& img, int value) {
    const Rgb want = cb::art::BlockColor(value);
    for (int y = 18; y <= 38; ++y)
        for (int x = 14; x <= 30; ++x)
            if (img.PixelAlpha(x, y) != 255 || !(img.PixelRgb(x, y) == want))
                return "face not flat at (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return {};
}

// Half size of the one-colour patch around the centre (0 if the centre pixel
// differs from its neighbours).
int CentreFlatRadius(const Image& img) {
    const int cx = img.Width() / 2, cy = img.Height() / 2;
    const Rgb want = img.PixelRgb(cx, cy);
    for (int r = 1; r <= cb::art::kBrickCentreFlatRadius; ++r)
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if (img.PixelAlpha(x, y) != 255 || !(img.PixelRgb(x, y) == want)) return r - 1;
    return cb::art::kBrickCentreFlatRadius;
}

JobResult RunJob(const SpriteJob& job, const Fonts& fonts, const std::filesystem::path& dir) {
    JobResult result;
    Image img(job.width, job.height);
    job.paint(img.cr(), fonts);
    if (cairo_status(img.cr()) != CAIRO_STATUS_SUCCESS) {
        result.error = cairo_status_to_string(cairo_status(img.cr()));
        return result;
    }
    if (job.brickValue != 0) {
        result.error = CheckBrickProbe(img, job.brickValue);
        const bool numbered = job.brickValue <= cb::art::kMaxNumberedValue;
        if (result.error.empty() && numbered && CentreFlatRadius(img) < cb::art::kBrickCentreFlatRadius)
            result.error = "centre of a numbered brick is not flat";
        if (!result.error.empty()) return result;
        result.centre = img.PixelRgb(job.width / 2, job.height / 2);
    }
    if (!img.WritePng((dir / (job.name + ".png")).string(), job.palette)) result.error = "cannot write PNG";
    return result;
}

// The app's icon once more as a drawing, for the browser: one small file
// serves the page icon and the installed app at every size.
std::string WriteAppIconSvg(const Fonts& fonts, const std::filesystem::path& file) {
    cairo_surface_t* svg = cairo_svg_surface_create(file.string().c_str(), 512, 512);
    cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(svg);
    cb::art::AppIcon(cr, fonts, 512);
    std::string error;
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(cairo_status(cr));
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    if (error.empty() && cairo_surface_status(svg) != CAIRO_STATUS_SUCCESS)
        error = cairo_status_to_string(cairo_surface_status(svg));
    cairo_surface_destroy(svg);
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    std::vector<SpriteJob> jobs;
    cb::art::AddSceneJobs(jobs);  // the big pictures first, so workers finish together
    cb::art::AddBrickJobs(jobs);
    cb::art::AddUiJobs(jobs);
    cb::art::AddLogoJobs(jobs);

    // Every worker owns its fonts; results land in job order.
    std::vector<JobResult> results(jobs.size());
    std::atomic<size_t> next{0};
    const unsigned workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < workers; ++i) {
        pool.emplace_back([&] {
            Fonts fonts;
            for (size_t j = next++; j < jobs.size(); j = next++) results[j] = RunJob(jobs[j], fonts, dir);
        });
    }
    for (std::thread& t : pool) t.join();

    int failures = 0;
    {
        Fonts fonts;
        const std::string error = WriteAppIconSvg(fonts, dir / "app_icon.svg");
        if (!error.empty()) {
            std::fprintf(stderr, "artgen: app_icon.svg: %s\n", error.c_str());
            ++failures;
        }
    }
    std::ofstream colors(dir / "colors.txt");
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (!results[j].error.empty()) {
            std::fprintf(stderr, "artgen: %s: %s\n", jobs[j].name.c_str(), results[j].error.c_str());
            ++failures;
            continue;
        }
        if (jobs[j].brickValue != 0) {
            const Rgb c = results[j].centre;
            colors << jobs[j].name << ' ' << int(c.r) << ' ' << int(c.g) << ' ' << int(c.b) << '\n';
        }
    }
    colors.close();
    if (!colors) {
        std::fprintf(stderr, "artgen: cannot write colors.txt\n");
        ++failures;
    }
    std::printf("artgen: %zu sprites in %s (%d failed)\n", jobs.size(), dir.string().c_str(), failures);
    return failures == 0 ? 0 : 1;
}
