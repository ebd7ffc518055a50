// How long the Cairo renderer takes over a busy frame of the game: a full
// board, five merges going off, trails and the interface around them.
//
//   render_bench [--benchmark_filter=...]
//
// The sprites are painted into a temporary folder at the sizes the art
// generator makes them, so the figures do not depend on the art at hand.
// Targets for a busy frame: under 2 ms at 1080x1920 and 6 ms at 2160x3840.
// EveryPixel is the same frames painted whole (no partial redraw), for
// comparison; Still is one frame shown again and again.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cairo/CairoRenderer.h"

namespace cb {
namespace {

constexpr double kPi = 3.14159265358979323846;


// A folder of stand-in sprites, removed at exit.
class SpriteFolder {
public:
    // mkdtemp writes the real name over the six X's in place, so the template has to be a writable
    // array. dir_ is set before the first Paint, which builds each file path from it.
    SpriteFolder() {
        char tmpl[] = "/tmp/cb_render_bench_XXXXXX";
        if (!mkdtemp(tmpl)) std::perror("mkdtemp");
        dir_ = tmpl;
        // Eight fill colours, one for each sprite brick_0 to brick_7. BusyFrame picks a brick with
        // a remainder of 8, so the two counts must stay equal.
        const double bricks[][3] = {{0.95, 0.45, 0.45}, {0.95, 0.7, 0.2}, {0.4, 0.75, 0.3}, {0.3, 0.6, 0.9},
                                    {0.6, 0.4, 0.85}, {0.9, 0.5, 0.7}, {0.3, 0.8, 0.8}, {0.85, 0.85, 0.3}};
        for (int i = 0; i < 8; ++i) {
            const auto& c = bricks[i];
            Paint("brick_" + std::to_string(i), 192, 192, [&](cairo_t* cr) {
                // The outline is centred on the path, so its 6 px reach 3 px outside the shape:
                // from 3 to 189 in a 192 px image, clear of the edge. cairo_fill_preserve keeps
                // the path for that stroke.
                RoundedRectPath(cr, 6, 6, 180, 180, 28);
                cairo_set_source_rgb(cr, c[0], c[1], c[2]);
                cairo_fill_preserve(cr);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
                cairo_set_line_width(cr, 6);
                cairo_stroke(cr);
            });
        }
        Paint("bg", 1080, 1920, [](cairo_t* cr) {
            cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 1920);
            cairo_pattern_add_color_stop_rgb(sky, 0, 0.4, 0.6, 0.9);
            cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.85, 0.8);
            cairo_set_source(cr, sky);
            cairo_paint(cr);
            // The context holds its own reference to the pattern, so this only gives up ours.
            cairo_pattern_destroy(sky);
        });
        Paint("board", 1000, 1200, [](cairo_t* cr) {
            RoundedRectPath(cr, 0, 0, 1000, 1200, 40);
            cairo_set_source_rgba(cr, 0.15, 0.18, 0.3, 0.85);
            cairo_fill(cr);
        });
        Paint("particle", 32, 32, [](cairo_t* cr) {
            cairo_arc(cr, 16, 16, 15, 0, 2 * kPi);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        });
        Paint("spark", 128, 128, [](cairo_t* cr) {
            cairo_pattern_t* glow = cairo_pattern_create_radial(64, 64, 0, 64, 64, 64);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
            // Alpha falls to 0 at radius 64, the middle of each side. Cairo carries the last stop
            // outwards, so the corners beyond it stay clear too.
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
            cairo_set_source(cr, glow);
            cairo_paint(cr);
            cairo_pattern_destroy(glow);
        });
        Paint("ring", 192, 192, [](cairo_t* cr) {
            cairo_arc(cr, 96, 96, 80, 0, 2 * kPi);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, 14);
            cairo_stroke(cr);
        });
        Paint("pad", 192, 220, [](cairo_t* cr) {
            RoundedRectPath(cr, 4, 4, 184, 212, 24);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_fill(cr);
        });
        Paint("icon", 96, 96, [](cairo_t* cr) {
            cairo_arc(cr, 48, 48, 44, 0, 2 * kPi);
            cairo_set_source_rgb(cr, 0.3, 0.45, 0.95);
            cairo_fill(cr);
        });
        Paint("button", 480, 140, [](cairo_t* cr) {
            RoundedRectPath(cr, 0, 0, 480, 140, 60);
            cairo_set_source_rgb(cr, 0.35, 0.75, 0.4);
            cairo_fill(cr);
        });
    }
    // The overload taking an error code reports a failed removal there instead of throwing, as an
    // exception leaving a destructor would end the program.
    ~SpriteFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }

private:
    // A new ARGB32 surface starts fully transparent, so whatever the callback leaves unpainted
    // stays see-through in the PNG. The surface must outlive the context drawing on it and the
    // write, hence the order of the calls.
    void Paint(const std::string& name, int w, int h, const std::function<void(cairo_t*)>& paint) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, (dir_ + "/" + name + ".png").c_str());
        cairo_surface_destroy(s);
    }
    std::string dir_;
};

// The default outline has alpha 0; only the numbers on the board's bricks pass a visible one.
DrawItem Text(const std::string& text, float x, float y, float w, float size, Color c, Color outline = {0, 0, 0, 0}) {
    return DrawItem::Label(text, x, y, w, size, c, true, outline);
}

// Frame `f` of the busy scene: what moves changes from frame to frame.
DrawList BusyFrame(int f) {
    // The list depends on `f` alone, with no clock or random source, so each run and each output
    // size gets the same frames. Coordinates stay in a 1080 x 1920 layout with positions at the
    // centres of items, whatever size the renderer has. The background goes in first and the
    // interface last.
    DrawList l;
    l.clear = {0.1f, 0.1f, 0.12f, 1};
    auto& items = l.items;
    items.push_back(DrawItem::Sprite("bg", 540, 960, 1080, 1920));
    items.push_back(DrawItem::Sprite("board", 540, 1000, 1000, 1200));
    // A full board: 5 columns by 6 rows of bricks with their numbers.
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 5; ++col) {
            // Runs through the eight sprites along the rows: row 5, column 4 gives 29 % 8 = 5, so
            // brick_5 with the label 2 << 5 = 64. Labels from 32 up use the smaller type.
            const int kind = (row * 5 + col) % 8;
            const float x = 140 + col * 200.0f, y = 500 + row * 200.0f;
            items.push_back(DrawItem::Sprite("brick_" + std::to_string(kind), x, y, 190, 190));
            items.push_back(Text(std::to_string(2 << kind), x, y, 180, kind < 4 ? 84 : 64, Color::White(),
                                 {0.1f, 0.1f, 0.2f, 0.6f}));
        }
    }
    // Five merges going off: twelve particles each, a ring and a spark.
    for (int m = 0; m < 5; ++m) {
        const float cx = 140 + m * 200.0f, cy = 700 + (m % 3) * 200.0f;
        // Each merge loops over 30 frames, 7 frames apart from its neighbour: f = 25, m = 1 gives
        // 32 % 30 = 2, an age of 0.067. The age stays below 1, and 60 frames are exactly two
        // loops, so going from frame 59 back to 0 continues the motion.
        const float age = static_cast<float>((f + m * 7) % 30) / 30.0f;
        for (int p = 0; p < 12; ++p) {
            // Twelve directions 30 degrees apart, turned by `m` radians so the bursts differ. As
            // the age grows, the particles move out from 40 units, shrink from 36 and fade.
            const float a = static_cast<float>(p) / 12 * 6.283f + m;
            const float dist = 40 + 220 * age;
            DrawItem d = DrawItem::Sprite("particle", cx + std::cos(a) * dist, cy + std::sin(a) * dist, 36 - 20 * age, 36 - 20 * age,
                                {1, 0.8f - 0.1f * m, 0.3f + 0.1f * p / 12, 1 - age});
            d.rotation = 90 * age + p * 30;
            items.push_back(d);
        }
        DrawItem ring = DrawItem::Sprite("ring", cx, cy, 200 + 200 * age, 200 + 200 * age, {1, 1, 0.8f, 1 - age});
        items.push_back(ring);
        items.push_back(DrawItem::Sprite("spark", cx, cy, 260, 260, {1, 0.9f, 0.6f, 0.8f * (1 - age)}));
    }
    // Trails behind three falling bricks.
    for (int t = 0; t < 3; ++t) {
        DrawItem d;
        d.kind = DrawItem::Kind::Trail;
        d.color = {1, 1, 1, 0.45f};
        // The head falls 13 units a frame and jumps back to 400 after 700 units: f = 50, t = 1
        // gives 750 % 700 = 50, so 450.
        const float x = 340 + t * 200.0f, head = 400 + static_cast<float>((f * 13 + t * 100) % 700);
        for (int i = 0; i < 14; ++i) {
            // Points run from the tail, 390 units above the head with width 0, to the head itself
            // with width 130. Each point needs the width at the same index.
            d.points.push_back({x + 8 * std::sin(i * 0.5f + f * 0.1f), head - (13 - i) * 30.0f});
            d.widths.push_back(10.0f * i);
        }
        items.push_back(std::move(d));
    }
    // The interface: top panel, score, best, progress, next bricks, pads,
    // item buttons with their counts.
    items.push_back(DrawItem::Rect(540, 90, 1080, 180, {0.1f, 0.12f, 0.2f, 0.85f}, 0));
    items.push_back(Text("SCORE", 540, 50, 300, 36, {0.8f, 0.8f, 0.9f, 1}));
    // The score differs in every frame, so its text is a new string for each of the 60 frames.
    items.push_back(Text(std::to_string(123450 + f * 10), 540, 110, 400, 72, Color::White()));
    items.push_back(Text("Seoul", 120, 70, 220, 48, Color::White()));
    items.push_back(Text("Korea", 120, 125, 220, 32, {0.8f, 0.8f, 0.9f, 1}));
    items.push_back(DrawItem::Sprite("icon", 880, 60, 60, 60));
    items.push_back(Text("2048", 930, 110, 160, 40, {1, 0.85f, 0.3f, 1}));
    // push_back copies the bar, so the same item can be recoloured and cut to its filled part,
    // then drawn over the dark track.
    DrawItem bar = DrawItem::Rect(540, 230, 700, 36, {0.2f, 0.25f, 0.4f, 1}, 18);
    items.push_back(bar);
    bar.color = {0.4f, 0.8f, 0.5f, 1};
    bar.fill = 0.3f + 0.001f * (f % 100);
    items.push_back(bar);
    items.push_back(DrawItem::Sprite("icon", 960, 230, 100, 100));
    for (int i = 0; i < 4; ++i) {
        items.push_back(DrawItem::Sprite("brick_" + std::to_string(i), 290 + i * 175.0f, 370, i == 0 ? 150 : 120, i == 0 ? 150 : 120));
        items.push_back(Text(std::to_string(2 << i), 290 + i * 175.0f, 370, 120, 60, Color::White()));
    }
    items.push_back(Text("NEXT", 100, 370, 160, 40, Color::White()));
    for (int c = 0; c < 5; ++c) items.push_back(DrawItem::Sprite("pad", 140 + c * 200.0f, 1680, 180, 120, Color::White(0.8f)));
    for (int b = 0; b < 4; ++b) {
        const float x = 200 + b * 225.0f;
        items.push_back(DrawItem::Sprite("icon", x, 1820, 150, 150));
        items.push_back(DrawItem::Rect(x + 50, 1860, 56, 56, {0.9f, 0.2f, 0.2f, 1}, 28));
        items.push_back(Text(std::to_string(b), x + 50, 1860, 56, 36, Color::White()));
    }
    // Invisible at alpha 0, yet still an item the renderer is handed and the counter includes.
    items.push_back(DrawItem::Sprite("button", 540, 1500, 480, 140, Color::White(0.0f)));  // faded out
    return l;
}

// The frames as the game shows them: warm caches, things moving.
void BusyFrames(benchmark::State& state, const std::string& dir, int w, int h, bool partial) {
    // The renderer keeps a pointer to the log, so the log is declared first and destroyed last.
    Log log;
    CairoRenderer r(w, h, dir, &log);
    r.SetPartialRedraw(partial);
    // All lists are built before the timed loop, which leaves only Draw in the figures.
    std::vector<DrawList> frames;
    for (int f = 0; f < 60; ++f) frames.push_back(BusyFrame(f));
    for (int f = 0; f < 60; ++f) r.Draw(frames[f]);  // warm up
    int f = 0;
    for (auto _ : state) {
        r.Draw(frames[f]);
        // At the wrap from 59 to 0 the merges run on smoothly, but trails, score and progress bar
        // jump back, so that step changes more of the picture than the others.
        f = (f + 1) % 60;
    }
    // Frame 0 stands for all, since `f` changes what items look like but not how many there are: 2
    // backdrops, 60 for the board, 70 for merges, 3 trails and 37 for the interface make 172.
    state.counters["items"] = static_cast<double>(frames[0].items.size());
    // A warning from any draw, warm-up included, marks the run as failed, with the first warning
    // as the reason.
    if (!log.Warnings().empty()) state.SkipWithError(log.Warnings().front().c_str());
}

// A still screen: the same list every frame.
void StillFrames(benchmark::State& state, const std::string& dir, int w, int h) {
    Log log;
    CairoRenderer r(w, h, dir, &log);
    const DrawList frame = BusyFrame(0);
    // These untimed draws take the loading and the change from an empty screen out of the
    // measurement.
    for (int f = 0; f < 10; ++f) r.Draw(frame);
    for (auto _ : state) r.Draw(frame);
}

// The first frame of a new renderer: reading the sprites and laying out
// every text.
void FirstFrame(benchmark::State& state, const std::string& dir, int w, int h) {
    const DrawList frame = BusyFrame(0);
    for (auto _ : state) {
        // Log and renderer are made anew in each iteration, so their construction and destruction
        // are timed along with the draw.
        Log log;
        CairoRenderer r(w, h, dir, &log);
        r.Draw(frame);
    }
}

}  // namespace
}  // namespace cb

// Benchmarks are registered at run time because they need the folder made here. The lambdas hold
// `dir` by reference into `sprites`, so both must live until the runs end; the folder goes when
// main returns, early return included.
int main(int argc, char** argv) {
    const cb::SpriteFolder sprites;
    const std::string& dir = sprites.dir();
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{2160, 3840}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // The size is part of the name, as in BusyFrame/540x960, so a filter can select it. `w =
        // w` copies the structured bindings, which C++17 lambdas cannot capture by plain name.
        // UseRealTime bases the figures on wall time instead of CPU time.
        benchmark::RegisterBenchmark(("BusyFrame/" + size).c_str(),
                                     [&dir, w = w, h = h](benchmark::State& s) { cb::BusyFrames(s, dir, w, h, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BusyFrameEveryPixel/" + size).c_str(),
                                     [&dir, w = w, h = h](benchmark::State& s) { cb::BusyFrames(s, dir, w, h, false); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("StillFrame/" + size).c_str(),
                                     [&dir, w = w, h = h](benchmark::State& s) { cb::StillFrames(s, dir, w, h); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("FirstFrame/" + size).c_str(),
                                     [&dir, w = w, h = h](benchmark::State& s) { cb::FirstFrame(s, dir, w, h); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // Initialize takes the flags it knows out of argv, so the check after it sees only the
    // leftovers.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
