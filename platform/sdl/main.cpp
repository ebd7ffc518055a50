// citybricks: the desktop game. One SDL window, drawn by the Cairo renderer
// (into the window's framebuffer, or a texture; see Screen); the mouse is the
// finger.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifdef __linux__
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#endif

#include "engine/Resources.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CrashReportManager.h"
#include "game/services/SocialSdkStarter.h"
#include "game/shell/GameApp.h"
#include "game/shell/InputPath.h"
#include "game/shell/ReadModel.h"
#include "game/shell/Scenes.h"
#include "platform/cairo/CairoRenderer.h"
#include "platform/sdl/AnalyticsFile.h"
#include "platform/sdl/CrashReport.h"
#include "platform/sdl/DesktopNotifications.h"
#include "platform/sdl/DesktopOptions.h"
#include "platform/sdl/DesktopServices.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/WindowIcon.h"
#include "platform/store/SqlitePrefsStore.h"

#ifndef CB_SPRITE_DIR
#define CB_SPRITE_DIR "assets/sprites"
#endif
#ifndef CB_SOUND_DIR
#define CB_SOUND_DIR "assets/sounds"
#endif
#ifndef CB_TABLE_DIR
#define CB_TABLE_DIR "assets/tables"
#endif

namespace cb {
namespace {

using SteadyClock = std::chrono::steady_clock;

double MsSince(SteadyClock::time_point t) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
}

std::optional<std::string> GetEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

struct AssetDirs {
    std::string sprites = CB_SPRITE_DIR;
    std::string sounds = CB_SOUND_DIR;
    std::string tables = CB_TABLE_DIR;
};

// The window's icon from the painted sprites; without one the window keeps
// the system's.
void SetWindowIcon(SDL_Window* window, const std::string& spriteDir, Log& log) {
    WindowIcon icon;
    std::string error;
    if (!WindowIcon::Find(spriteDir, icon, error)) {
        log.Warn("no window icon (" + error + ")");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log.Warn(std::string("no window icon (SDL: ") + SDL_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

AssetDirs FindAssets() {
    AssetDirs dirs;
    if (auto root = GetEnv("CITYBRICKS_ASSETS"); root && !root->empty()) {
        dirs.sprites = *root + "/sprites";
        dirs.sounds = *root + "/sounds";
        dirs.tables = *root + "/tables";
    }
    return dirs;
}

// Portrait, 9:16, at most 960 pixels tall and never taller than 90% of the
// usable part of the display.
void DefaultWindowSize(int& w, int& h) {
    h = 960;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        h = std::min(h, static_cast<int>(usable.h * 0.9));
        h = std::min(h, static_cast<int>(usable.w * 0.9 * 16 / 9));
    }
    h = std::max(h, 160);
    w = static_cast<int>(std::lround(h * 9.0 / 16.0));
}

const char* FamiliesFor(const std::string& language) {
    // Han characters take the shapes readers of the language expect.
    if (language == "Japanese") return "Noto Sans CJK JP, Noto Sans, DejaVu Sans";
    return CairoRenderer::kDefaultFamilies;
}

// The window's picture. Where it can, the Cairo renderer draws straight into
// the window's framebuffer (SDL's window surface: on X11 a shared-memory
// image the server copies from), which costs one picture's memory and no
// copy of our own. Otherwise, and when SDL_RENDER_DRIVER asks for an SDL
// renderer, through a renderer: a streaming texture the size of the
// drawable, fed from the renderer's own surface every frame. That route
// keeps vertical sync, but a GPU context (with a software OpenGL, such as
// under Xvfb, about a hundred megabytes of it) and two more pictures.
class Screen {
public:
    explicit Screen(SDL_Window* window) : window_(window) {}
    ~Screen() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Picks the route; false, with the reason in `error`, when there is none.
    bool Open(std::string& error) {
        // The window system's own framebuffer, not one that SDL keeps in a
        // texture of a renderer of its own (the environment may still ask
        // for that). SDL's software renderer draws into it too.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const char* asked = std::getenv("SDL_RENDER_DRIVER");
        if (!(asked && *asked) && FramebufferFits()) return true;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        name_ = std::string("SDL renderer ") + (info.name ? info.name : "?") + (vsync_ ? " with vsync" : "");
        return true;
    }
    bool vsync() const { return vsync_; }
    const std::string& name() const { return name_; }

    // The drawable size in pixels (larger than the window size on HiDPI).
    void PixelSize(int& w, int& h) const {
        if (!renderer_) {
            SDL_GetWindowSizeInPixels(window_, &w, &h);
            return;
        }
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    }
    // Window coordinates (mouse events) to drawable pixels.
    Vec2 ToPixels(int x, int y) const {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        PixelSize(pw, ph);
        const float sx = ww > 0 ? static_cast<float>(pw) / ww : 1, sy = wh > 0 ? static_cast<float>(ph) / wh : 1;
        return {(x + 0.5f) * sx, (y + 0.5f) * sy};
    }

    // Before a frame is drawn: the renderer at the window's size, and on the
    // framebuffer route drawing into it (a resized window has a new one).
    // False when the framebuffer cannot be had just now: nothing to draw on.
    bool Target(CairoRenderer& renderer) {
        if (renderer_) {
            int w = 0, h = 0;
            PixelSize(w, h);
            if (w != renderer.width() || h != renderer.height()) renderer.Resize(w, h);
            return true;
        }
        SDL_Surface* fb = SDL_GetWindowSurface(window_);
        if (fb && fb->pixels && IsArgb32(fb)) {
            if (fb->pixels == target_ && fb->w == renderer.width() && fb->h == renderer.height()) return true;
            if (renderer.DrawInto(static_cast<unsigned char*>(fb->pixels), fb->w, fb->h, fb->pitch)) {
                target_ = fb->pixels;
                return true;
            }
        }
        if (!warned_) std::fprintf(stderr, "citybricks: no window framebuffer to draw on (SDL: %s)\n", SDL_GetError());
        warned_ = true;
        // The old framebuffer may be gone: the renderer lets go of it.
        renderer.Resize(0, 0);
        target_ = nullptr;
        return false;
    }

    // Shows what the last Draw changed, or the whole picture when
    // `everything` (the window was uncovered or resized). A frame that
    // changed nothing is not shown again.
    bool Present(CairoRenderer& renderer, bool everything) {
        const std::vector<PixelRect>& damage = renderer.Damage();
        if (!everything && damage.empty()) return true;
        if (!renderer_) {
            if (!target_) return false;
            if (everything || damage.size() == 1) {
                if (!everything && damage[0].w == renderer.width() && damage[0].h == renderer.height()) everything = true;
                if (everything) return SDL_UpdateWindowSurface(window_) == 0;
            }
            rects_.clear();
            for (const PixelRect& d : damage) rects_.push_back({d.x, d.y, d.w, d.h});
            return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
        }
        cairo_surface_t* surface = renderer.surface();
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        if (w <= 0 || h <= 0) return false;
        if (!texture_ || w != texW_ || h != texH_) {
            if (texture_) SDL_DestroyTexture(texture_);
            // Cairo's ARGB32 is SDL's ARGB8888: 32-bit words 0xAARRGGBB.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!texture_) return false;
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            texW_ = w;
            texH_ = h;
            everything = true;
        }
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        if (everything) {
            SDL_UpdateTexture(texture_, nullptr, data, stride);
        } else {
            for (const PixelRect& d : damage) {
                const SDL_Rect r{d.x, d.y, d.w, d.h};
                SDL_UpdateTexture(texture_, &r, data + static_cast<std::ptrdiff_t>(d.y) * stride + d.x * 4, stride);
            }
        }
        // The texture covers the whole drawable and replaces what is there
        // (no blending), so clearing first would only write every pixel twice.
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return true;
    }

private:
    // 32-bit pixels with red, green and blue where Cairo keeps them (the
    // fourth byte is the window system's to ignore).
    static bool IsArgb32(const SDL_Surface* s) {
        const SDL_PixelFormat* f = s->format;
        return f && f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
               f->Bmask == 0x000000FFu;
    }
    // The framebuffer route, when the framebuffer is there, laid out as Cairo
    // draws and as large as the drawable (on HiDPI it is not: a renderer
    // then draws every pixel).
    bool FramebufferFits() {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        if (ww != pw || wh != ph) return false;
        SDL_Surface* fb = SDL_GetWindowSurface(window_);
        if (!fb || !fb->pixels || !IsArgb32(fb)) return false;
        name_ = "window framebuffer";
        return true;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;  // null on the framebuffer route
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    bool vsync_ = false;
    std::string name_;
    const void* target_ = nullptr;  // the framebuffer pixels the renderer draws into
    bool warned_ = false;
    std::vector<SDL_Rect> rects_;
};

// The window's mouse and keys into the game's one input path.
void Feed(InputPath& input, const Screen& screen, const SDL_Event& e, bool& running) {
    using Key = InputPath::Key;
    switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) input.PointerDown(screen.ToPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) input.PointerUp(screen.ToPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION: input.PointerMove(screen.ToPixels(e.motion.x, e.motion.y)); break;
        case SDL_KEYDOWN: {
            const bool repeat = e.key.repeat != 0;
            switch (e.key.keysym.sym) {
                case SDLK_LEFT: input.KeyDown(Key::Left, repeat); break;
                case SDLK_RIGHT: input.KeyDown(Key::Right, repeat); break;
                case SDLK_SPACE:
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_DOWN: input.KeyDown(Key::Drop, repeat); break;
                case SDLK_1: case SDLK_KP_1: input.KeyDown(Key::Undo, repeat); break;
                case SDLK_2: case SDLK_KP_2: input.KeyDown(Key::Remove, repeat); break;
                case SDLK_3: case SDLK_KP_3: input.KeyDown(Key::Upgrade, repeat); break;
                case SDLK_4: case SDLK_KP_4: input.KeyDown(Key::Skip, repeat); break;
                case SDLK_r: input.KeyDown(Key::Retry, repeat); break;
                case SDLK_s:
                case SDLK_F1: input.KeyDown(Key::Settings, repeat); break;
                case SDLK_m: input.KeyDown(Key::Music, repeat); break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK: input.KeyDown(Key::Back, repeat); break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

// How long the process had been running before main(), in milliseconds
// (loading and linking the libraries); -1 where that cannot be told. The
// kernel keeps the start in clock ticks, so this is good to about 10 ms.
double MsBeforeMain() {
#ifdef __linux__
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 22 is the start time; the text after ')' begins at field 3.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (field.empty() || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1;
    const double startedMs = std::stod(field) * 1000.0 / ticks;
    const double nowMs = boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6;
    return nowMs - startedMs;
#else
    return -1;
#endif
}

// Start-up phases for --stats: what finished when, milliseconds after main().
struct Phases {
    SteadyClock::time_point start;
    std::string text;
    void Mark(const char* what) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%s %.1f", text.empty() ? "" : ", ", what, MsSince(start));
        text += buf;
    }
};

// The process's processor time so far (all its threads), in seconds.
double ProcessCpuSeconds() {
#ifdef __linux__
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) == 0) return t.tv_sec + t.tv_nsec / 1e9;
#endif
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Frame timings for --stats, and the share of a core the game takes while
// the screen stays still: measured over the first ten seconds in game, after
// a second of stillness, in which nothing changed on the screen.
struct FrameStats {
    static constexpr double kStillSettle = 1.0, kStillSpan = 10.0;
    long shown = 0;
    double firstFrameMs = -1;
    double buildTotal = 0, drawTotal = 0, drawWorst = 0, frameTotal = 0;
    long drawn = 0;  // frames that changed the picture
    double firstInGameMs = -1, worstInGameStartMs = 0;
    long inGameFrames = 0;
    // The still measurement.
    SteadyClock::time_point stillSince{};
    bool stillRunning = false, stillMeasuring = false, stillPrinted = false;
    double cpuAtStart = 0;
    long framesAtStart = 0, frames = 0;
    SteadyClock::time_point measureStart{};
    std::string stillReport;

    void Frame(double buildMs, double drawMs, double frameMs, bool changed, bool inGame) {
        ++frames;
        buildTotal += buildMs;
        drawTotal += drawMs;
        frameTotal += frameMs;
        if (changed) ++drawn;
        drawWorst = std::max(drawWorst, drawMs);
        if (inGame) {
            if (inGameFrames == 0) firstInGameMs = frameMs;
            // The first second in game, where a late load would show.
            if (inGameFrames < 60) worstInGameStartMs = std::max(worstInGameStartMs, frameMs);
            ++inGameFrames;
        }
        if (!stillReport.empty() || !inGame) return;
        const auto now = SteadyClock::now();
        if (changed) {
            stillRunning = stillMeasuring = false;
            return;
        }
        if (!stillRunning) {
            stillRunning = true;
            stillSince = now;
            return;
        }
        const double still = std::chrono::duration<double>(now - stillSince).count();
        if (!stillMeasuring && still >= kStillSettle) {
            stillMeasuring = true;
            measureStart = now;
            cpuAtStart = ProcessCpuSeconds();
            framesAtStart = frames;
            return;
        }
        const double span = std::chrono::duration<double>(now - measureStart).count();
        if (stillMeasuring && span >= kStillSpan) {
            const double share = (ProcessCpuSeconds() - cpuAtStart) / span;
            char buf[160];
            std::snprintf(buf, sizeof buf, "still screen: %.1f %% of a core over %.1f s (%ld frames, none drawn)",
                          share * 100, span, frames - framesAtStart);
            stillReport = buf;
        }
    }

    std::string Summary(long allFrames) const {
        char buf[400];
        const double n = frames > 0 ? static_cast<double>(frames) : 1;
        std::snprintf(buf, sizeof buf,
                      "%ld frames, %ld of them drawn; a frame took %.2f ms on average (its draw list %.2f ms to "
                      "build and %.2f ms to draw; %.2f ms at worst to draw); the first frame in game %.1f ms, the "
                      "worst of its first second %.1f ms",
                      allFrames, drawn, frameTotal / n, buildTotal / n, drawTotal / n, drawWorst, firstInGameMs,
                      worstInGameStartMs);
        return buf;
    }
};

int Run(const DesktopOptions& opt, SteadyClock::time_point startedAt) {
    Phases phases{startedAt, {}};
    const double beforeMain = opt.stats ? MsBeforeMain() - MsSince(startedAt) : -1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "citybricks: no display available (SDL: %s)\n", SDL_GetError());
        return 1;
    }
    // Without a display SDL falls back to drivers that show nothing; those
    // only when asked for by name (SDL_VIDEODRIVER=offscreen makes --shot
    // work without any display).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        std::fprintf(stderr, "citybricks: no display available (SDL: only the %s video driver started)\n",
                     driver.c_str());
        SDL_Quit();
        return 1;
    }
    phases.Mark("video");
    const bool shotMode = !opt.shotPath.empty();
    int winW = opt.windowWidth, winH = opt.windowHeight;
    if (winW <= 0 || winH <= 0) DefaultWindowSize(winW, winH);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (shotMode ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* window =
        SDL_CreateWindow("City Bricks", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH, flags);
    if (!window) {
        std::fprintf(stderr, "citybricks: no display available (SDL: %s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 90, 160);
    phases.Mark("window");
    auto screenOwner = std::make_unique<Screen>(window);
    std::string screenError;
    if (!screenOwner->Open(screenError)) {
        std::fprintf(stderr, "citybricks: cannot draw in the window (SDL: %s)\n", screenError.c_str());
        screenOwner.reset();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    const bool vsync = screenOwner->vsync();
    phases.Mark("renderer");

    int exitCode = 0;
    {
        Screen& screen = *screenOwner;
        int pixW = 0, pixH = 0;
        screen.PixelSize(pixW, pixH);

        Log log;
        log.SetEcho(true);
        const AssetDirs assets = FindAssets();
        SetWindowIcon(window, assets.sprites, log);
        std::error_code ec;
        std::filesystem::create_directories(opt.dataDir, ec);
        if (ec) log.Warn("cannot create " + opt.dataDir + " (" + ec.message() + ")");
        // A crash of the last session left its report; this one's would be written there too.
        const std::string lastCrash = crash::TakeLastReport(opt.dataDir);
        if (!lastCrash.empty())
            std::fprintf(stderr, "citybricks: the last session ended unexpectedly; its crash report is kept at %s/%s\n",
                         opt.dataDir.c_str(), crash::kLastReportName);
        crash::Install(opt.dataDir);
        const crash::TestCrash testCrash = crash::TestCrashFromEnvironment();
        AnalyticsFile analytics(opt.dataDir + "/" + AnalyticsFile::kName, log);
        DesktopNotifications notifications(opt.dataDir + "/" + DesktopNotifications::kName, log);
        std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(opt.dataDir + "/prefs.db", log);
        phases.Mark("store");
        SdlAudio audio(assets.sounds, log);
        phases.Mark("audio");
        SdlHaptics haptics;
        SystemClock clock;
        DesktopLinks links(log);
        FolderResources resources(assets.tables);

        PlatformServices services;
        services.store = store.get();
        services.audio = &audio;
        services.haptics = &haptics;
        services.clock = &clock;
        services.links = &links;
        services.resources = &resources;
        services.screenWidth = pixW;
        services.screenHeight = pixH;
        services.systemLanguage = opt.language;
        services.moreGamesLink = CB_MORE_GAMES_LINK;
        services.downloadLink = CB_DOWNLOAD_LINK;
        services.seed = opt.seed ? *opt.seed
                                 : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

        CairoRenderer renderer(pixW, pixH, assets.sprites, &log);
        renderer.SetDefaultFamilies(FamiliesFor(opt.language));
        if (screen.Target(renderer)) {
            pixW = renderer.width();
            pixH = renderer.height();
        }
        DrawList list;

        GameApp app(services);
        app.ctx().log.SetEcho(true);
        CAnalyticsManager::Attach(app.ctx(), &analytics);
        LocalNotifications::Attach(app.ctx(), &notifications.store());
        CrashReportManager::SetLastSessionReport(app.ctx(), lastCrash);
        app.ctx().SetScreenSize(pixW, pixH);
        app.Boot();
        phases.Mark("boot");

        // The sprites the in-game scene opens with, read while the logos run
        // (a few each frame) instead of in its first frame.
        std::vector<std::string> preload;
        for (const auto& entry : std::filesystem::directory_iterator(assets.sprites, ec)) {
            const std::filesystem::path& p = entry.path();
            if (p.extension() == ".png" && app.SpriteWanted(p.stem().string())) preload.push_back(p.stem().string());
        }
        std::sort(preload.begin(), preload.end());
        std::size_t preloaded = 0;
        // And the sounds (the music streams from its file as it plays).
        std::vector<std::string> clips;
        for (const auto& entry : std::filesystem::directory_iterator(assets.sounds, ec)) {
            const std::filesystem::path& p = entry.path();
            if (p.extension() == ".wav" && p.stem().string().rfind("music_", 0) != 0) clips.push_back(p.stem().string());
        }
        std::sort(clips.begin(), clips.end());
        // Then, during the second logo, the in-game scene's first frame is
        // made offscreen: its sprites at their drawn sizes and its texts are
        // ready when it shows (and kept ready, frame by frame, until then).
        DrawList preview;
        bool previewMade = false;
        std::size_t warmed = 0;

        bool running = true;
        bool shotArmed = false;
        bool showAll = true;  // the window wants its whole picture (uncovered, resized)
        long frames = 0;
        FrameStats stats;
        constexpr long kShotFrameLimit = 60L * 60 * 10;  // ten minutes of game at 60 frames a second
        Uint64 last = SDL_GetPerformanceCounter();
        bool throttle = !vsync;
        Uint64 windowStart = last;  // the start of the last 60 frames
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 lastNotificationCheck = 0;

        while (running) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_WINDOWEVENT) {
                    showAll = true;
                    // A minimised or hidden window pauses the game, and silences
                    // it, until it shows again.
                    const Uint8 w = e.window.event;
                    if (!shotMode && (w == SDL_WINDOWEVENT_MINIMIZED || w == SDL_WINDOWEVENT_HIDDEN)) {
                        SocialSdkStarter::OnHideGame(app.ctx(), false);
                        audio.SetPaused(true);
                    } else if (w == SDL_WINDOWEVENT_RESTORED || w == SDL_WINDOWEVENT_SHOWN ||
                               w == SDL_WINDOWEVENT_MAXIMIZED) {
                        SocialSdkStarter::OnHideGame(app.ctx(), true);
                        audio.SetPaused(false);
                    }
                }
                Feed(app.input(), screen, e, running);
            }
            if (!running) break;

            const bool canDraw = screen.Target(renderer);
            if (canDraw && (renderer.width() != pixW || renderer.height() != pixH)) {
                pixW = renderer.width();
                pixH = renderer.height();
                app.ctx().SetScreenSize(pixW, pixH);
                showAll = true;
            }

            const Uint64 now = SDL_GetPerformanceCounter();
            double dt = (now - last) / freq;
            last = now;
            // The shot runs the game as fast as it goes, at a steady 60 frames a second of game time.
            dt = shotMode ? 1.0 / 60 : std::clamp(dt, 0.0, 0.1);

            app.Frame(dt);
            ++frames;
            // A reminder that comes due while the window is in the background
            // shows on the desktop (or, without a program for it, the window asks for attention);
            // helper programs that have finished are reaped.
            if (now - lastNotificationCheck > freq) {
                lastNotificationCheck = now;
                const Uint32 wf = SDL_GetWindowFlags(window);
                const bool background =
                    (wf & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0 || (wf & SDL_WINDOW_INPUT_FOCUS) == 0;
                for (const NotificationEntry& due : LocalNotifications::ComeDue(app.ctx(), clock.Now(0)))
                    if (background && !shotMode && !notifications.Show(due)) SDL_FlashWindow(window, SDL_FLASH_UNTIL_FOCUSED);
                notifications.Save();
                links.Reap();
            }
            // Tests only: crash on purpose once the board is up.
            if (testCrash != crash::TestCrash::none && app.InGameStarted()) crash::CrashNow(testCrash);
            // The player left from the game's own exit question: its writes are in.
            if (ReadModel(app.ctx()).QuitRequested()) break;

            if (shotMode && !shotArmed) {
                if (app.InGameStarted()) shotArmed = true;
                if (frames >= kShotFrameLimit) {
                    std::fprintf(stderr, "citybricks: the game board did not come up in %ld frames\n", frames);
                    exitCode = 2;
                    break;
                }
                continue;
            }

            if (!canDraw) {
                if (shotMode) {
                    exitCode = 1;
                    break;
                }
                SDL_Delay(16);
                if (opt.frames >= 0 && frames >= opt.frames) break;
                continue;
            }
            const auto buildStart = SteadyClock::now();
            app.ctx().BuildDrawList(list);
            const auto drawStart = SteadyClock::now();
            const double buildMs = std::chrono::duration<double, std::milli>(drawStart - buildStart).count();
            renderer.Draw(list);
            const double drawMs = MsSince(drawStart);

            if (shotMode) {
                if (!renderer.WritePng(opt.shotPath)) {
                    std::fprintf(stderr, "citybricks: cannot write %s\n", opt.shotPath.c_str());
                    exitCode = 1;
                }
                break;
            }
            const bool firstShown = stats.shown == 0;
            if (firstShown) phases.Mark("first draw");
            const bool changed = !renderer.Damage().empty();
            if (changed || showAll) {
                screen.Present(renderer, showAll);
                showAll = false;
                ++stats.shown;
            }
            if (firstShown) {
                phases.Mark("first present");
                stats.firstFrameMs = MsSince(startedAt);
            }
            const double frameMs = (SDL_GetPerformanceCounter() - now) * 1000.0 / freq;
            stats.Frame(buildMs, drawMs, frameMs, changed, app.InGameShowing());
            if (!app.InGameShowing()) {
                constexpr double kLoadBudget = 0.006;  // seconds of a logo frame
                while (preloaded < preload.size() && (SDL_GetPerformanceCounter() - now) / freq < kLoadBudget) {
                    renderer.Preload(preload[preloaded++]);
                }
                while (preloaded == preload.size() && !clips.empty() &&
                       (SDL_GetPerformanceCounter() - now) / freq < kLoadBudget) {
                    audio.Preload(clips.back());
                    clips.pop_back();
                }
                if (preloaded == preload.size() && app.ctx().ActiveScene() == CDefine::GameLogoSceneName) {
                    if (!previewMade) {
                        previewMade = true;
                        app.PreviewInGame(preview);
                    }
                    const double left = (kLoadBudget - (SDL_GetPerformanceCounter() - now) / freq) * 1000;
                    const std::size_t all = preview.items.size() + preview.surround.size();
                    if (left > 0) warmed = renderer.Warm(preview, warmed >= all ? 0 : warmed, left);
                }
            }
            if (opt.stats && !stats.stillReport.empty() && !stats.stillPrinted) {
                std::fprintf(stderr, "citybricks: %s\n", stats.stillReport.c_str());
                stats.stillPrinted = true;
            }
            // Without vertical sync to wait on (or one that does not wait),
            // and whenever nothing was shown, keep to about 60 frames a
            // second instead of spinning; input ends the wait at once.
            if (!throttle && frames % 60 == 0) {
                throttle = (SDL_GetPerformanceCounter() - windowStart) / freq < 60 * 0.008;
                windowStart = SDL_GetPerformanceCounter();
            }
            if (throttle || !changed) {
                const double spent = (SDL_GetPerformanceCounter() - now) / freq;
                if (spent < 1.0 / 60) SDL_WaitEventTimeout(nullptr, static_cast<int>((1.0 / 60 - spent) * 1000));
            }
            if (opt.frames >= 0 && frames >= opt.frames) break;
        }
        // Writes that a busy or full store refused get a last try.
        app.ctx().prefs().FlushNow();
        // What comes due as the game closes is kept as come due: it never shows.
        LocalNotifications::ComeDue(app.ctx(), clock.Now(0));
        notifications.Save();
        if (opt.stats) {
            std::fprintf(stderr,
                         "citybricks: main() began %.0f ms after the process started; first frame on screen "
                         "%.0f ms after the process started\n"
                         "citybricks: start-up, ms after main(): %s\n"
                         "citybricks: %s at %dx%d; shown through the %s\n",
                         beforeMain, stats.firstFrameMs < 0 ? -1.0 : beforeMain + stats.firstFrameMs,
                         phases.text.c_str(), stats.Summary(frames).c_str(), renderer.width(), renderer.height(),
                         screen.name().c_str());
            if (!stats.stillPrinted) {
                std::fprintf(stderr, "citybricks: %s\n",
                             stats.stillReport.empty() ? "no ten seconds of a still screen to measure"
                                                       : stats.stillReport.c_str());
            }
        }
    }
    screenOwner.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

}  // namespace
}  // namespace cb

int main(int argc, char** argv) {
    const auto startedAt = cb::SteadyClock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    const cb::ParsedOptions parsed = cb::ParseDesktopOptions(args, cb::GetEnv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "citybricks: %s (try --help)\n", parsed.error.c_str());
        return 2;
    }
    if (!parsed.warning.empty()) std::fprintf(stderr, "citybricks: %s\n", parsed.warning.c_str());
    if (parsed.options.help) {
        std::fputs(cb::DesktopHelpText().c_str(), stdout);
        return 0;
    }
    return cb::Run(parsed.options, startedAt);
}
