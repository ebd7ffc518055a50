// The browser build of City Bricks. The page (js/runtime.js) owns the loop:
// it hands every pointer event and key to the game as it happens
// (cb_pointer, cb_key), and on every animation frame calls cb_frame and
// draws the packed draw list that cb_frame returns on its canvas.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Context.h"
#include "engine/Resources.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CrashReportManager.h"
#include "game/services/LocalNotifications.h"
#include "game/services/SocialSdkStarter.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/GameApp.h"
#include "game/shell/InputPath.h"
#include "game/shell/ReadModel.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/TextCodes.h"
#include "platform/web/FrameEncoder.h"
#include "platform/web/TestHook.h"
#include "platform/web/WebImports.h"
#include "platform/web/WebPlatform.h"

namespace {

using namespace cb;

// Everything one page runs. The tables are packed into the module's file
// system under /tables at link time.
struct WebApp {
    web::LocalStoragePrefsStore store;
    web::WebAudio audio;
    web::WebHaptics haptics;
    web::WebClock clock;
    web::WebLinks links;
    web::WebAnalytics analytics;
    // The page's reminders, for every game it runs; what the page was last told.
    NotificationStore notifications;
    std::string reminderSent;
    // The last session's uncaught error, told by the first game of the page.
    std::string lastCrash;
    FolderResources resources{"/tables"};
    std::unique_ptr<GameApp> game;
    DrawList list;
    web::FrameEncoder encoder{[](int id, const std::string& s) { cbjs_string(id, s.c_str()); },
                              [] { cbjs_strings_reset(); }};
    std::string scratch;
    PlatformServices services;  // what each game of the page is made with
    // After the player left from the game's exit question: the page shows
    // that the game is saved and starts it again at the next touch.
    bool covered = false;
    bool touched = false;  // pressed while covered
    std::string coverText, coverFont;
};

void StartGame(WebApp& app, int width, int height) {
    app.game = std::make_unique<GameApp>(app.services);
    app.game->ctx().log.SetEcho(true);
    CAnalyticsManager::Attach(app.game->ctx(), &app.analytics);
    LocalNotifications::Attach(app.game->ctx(), &app.notifications);
    CrashReportManager::SetLastSessionReport(app.game->ctx(), app.lastCrash);
    app.lastCrash.clear();
    app.game->ctx().SetScreenSize(width, height);
    app.game->Boot();
}

// Asks the player when the game wants it, and hands the page the one
// reminder whenever it changes.
void TellReminder(WebApp& app) {
    NotificationStore& n = app.notifications;
    if (n.askPending) {
        n.askPending = false;
        cbjs_notify_ask();
    }
    // Switched off, the page keeps none: the game's hint still tells.
    const NotificationEntry* e = n.entries.empty() || !n.remindersOn ? nullptr : &n.entries.front();
    const std::string sent = e ? std::to_string(e->identifier) : "";
    if (sent == app.reminderSent) return;
    app.reminderSent = sent;
    if (!e) {
        cbjs_notify_set("", "", -1);
        return;
    }
    const double seconds = static_cast<double>(ToSeconds(e->at) - ToSeconds(app.clock.Now(0)));
    cbjs_notify_set(e->title.c_str(), e->text.c_str(), seconds < 0 ? 0 : seconds);
}

void DrawCover(WebApp& app) {
    app.list.items.clear();
    app.list.clear = {0.07f, 0.08f, 0.12f, 1};
    DrawItem text = DrawItem::Label(app.coverText, DrawList::kDesignWidth / 2, DrawList::kDesignHeight / 2, 900, 56,
                                    Color::White(), true);
    text.h = 400;
    text.font = app.coverFont;
    app.list.items.push_back(std::move(text));
}

// The page's one game; the browser gives no other place to keep it.
std::unique_ptr<WebApp> g_app;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int cb_boot(int width, int height, double seed, const char* language) {
    if (g_app) return 1;
    g_app = std::make_unique<WebApp>();
    PlatformServices services;
    services.store = &g_app->store;
    services.audio = &g_app->audio;
    services.haptics = &g_app->haptics;
    services.clock = &g_app->clock;
    services.links = &g_app->links;
    services.resources = &g_app->resources;
    services.screenWidth = width > 0 ? width : 1080;
    services.screenHeight = height > 0 ? height : 1920;
    services.systemLanguage = language && *language ? language : "English";
    services.seed = seed > 0 ? static_cast<uint64_t>(seed) : 1;
    services.moreGamesLink = CB_MORE_GAMES_LINK;
    services.downloadLink = CB_DOWNLOAD_LINK;
    g_app->services = services;
    if (const char* crash = cbjs_take_crash()) g_app->lastCrash = crash;
    const int allowed = cbjs_notify_state();
    g_app->notifications.asksPermission = allowed >= 0;
    g_app->notifications.allowed = allowed > 0;
    g_app->notifications.refused = allowed < 0;
    StartGame(*g_app, services.screenWidth, services.screenHeight);
    return 1;
}

// Whether the in-game scene opens with the sprite `name` (the page loads
// those while the logos run).
EMSCRIPTEN_KEEPALIVE int cb_sprite_wanted(const char* name) {
    return g_app && name && g_app->game->SpriteWanted(name) ? 1 : 0;
}

// The page went into the background (1) or came back (0): the game holds meanwhile.
EMSCRIPTEN_KEEPALIVE void cb_hidden(int hidden) {
    if (g_app && g_app->game) SocialSdkStarter::OnHideGame(g_app->game->ctx(), hidden == 0);
}

// The player's answer to the page's request to show notifications.
EMSCRIPTEN_KEEPALIVE void cb_notify_allowed(int allowed) {
    if (!g_app) return;
    g_app->notifications.allowed = allowed != 0;
    g_app->notifications.refused = allowed == 0;  // not asked again
}

EMSCRIPTEN_KEEPALIVE void cb_resize(int width, int height) {
    if (g_app && width > 0 && height > 0) g_app->game->ctx().SetScreenSize(width, height);
}

// Every pointer event of the page, in the order it happened: 0 press, 1
// move, 2 release, at canvas pixels. The game takes them frame by frame
// through its input path.
EMSCRIPTEN_KEEPALIVE void cb_pointer(int kind, float x, float y) {
    if (!g_app) return;
    if (g_app->covered) {
        // Behind the saved notice a press only opens the game again.
        if (kind == 0) g_app->touched = true;
        return;
    }
    InputPath& in = g_app->game->input();
    if (kind == 0) in.PointerDown({x, y});
    else if (kind == 1) in.PointerMove({x, y});
    else in.PointerUp({x, y});
}

// A key went down: 0 Left, 1 Right, 2 drop, 3 back, 4 undo, 5 remove,
// 6 upgrade, 7 skip, 8 retry, 9 settings, 10 music. `repeat`: the key's auto repeat.
EMSCRIPTEN_KEEPALIVE void cb_key(int key, int repeat) {
    if (!g_app || g_app->covered || key < 0 || key > 10) return;
    static constexpr InputPath::Key kKeys[] = {InputPath::Key::Left,   InputPath::Key::Right,   InputPath::Key::Drop,
                                               InputPath::Key::Back,   InputPath::Key::Undo,    InputPath::Key::Remove,
                                               InputPath::Key::Upgrade, InputPath::Key::Skip,   InputPath::Key::Retry,
                                               InputPath::Key::Settings, InputPath::Key::Music};
    g_app->game->input().KeyDown(kKeys[key], repeat != 0);
}

// Runs one frame and returns the packed draw list (cb_frame_length floats).
EMSCRIPTEN_KEEPALIVE const float* cb_frame(double dt) {
    if (!g_app) return nullptr;
    if (g_app->covered && g_app->touched) {
        // The next touch opens the game again, from the saved store.
        Context& old = g_app->game->ctx();
        const int w = old.screenWidth(), h = old.screenHeight();
        g_app->game.reset();
        StartGame(*g_app, w, h);
        g_app->covered = false;
        g_app->touched = false;
    }
    if (g_app->covered) {
        DrawCover(*g_app);
        g_app->encoder.Encode(g_app->list);
        return g_app->encoder.Data().data();
    }
    Context& ctx = g_app->game->ctx();
    g_app->game->Frame(dt);
    TellReminder(*g_app);
    if (ReadModel(ctx).QuitRequested()) {
        // The frame's writes are in the store: say so, in the game's language.
        g_app->covered = true;
        g_app->coverText = CLanguageControl::GetText(ctx, TextCode::SAVED_COVER);
        g_app->coverFont = LanguageCode::ReturnFont(ctx);
        DrawCover(*g_app);
    } else {
        ctx.BuildDrawList(g_app->list);
    }
    g_app->encoder.Encode(g_app->list);
    return g_app->encoder.Data().data();
}

EMSCRIPTEN_KEEPALIVE int cb_frame_length() {
    return g_app ? static_cast<int>(g_app->encoder.Data().size()) : 0;
}

// --- what the page's test hook reads (window.cityBricks)

EMSCRIPTEN_KEEPALIVE const char* cb_scene() {
    if (!g_app) return "";
    g_app->scratch = g_app->game->ctx().ActiveScene();
    return g_app->scratch.c_str();
}

// Not while the page shows the saved notice after the player left.
EMSCRIPTEN_KEEPALIVE int cb_ingame_started() { return g_app && !g_app->covered && g_app->game->InGameStarted() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int cb_board(int* out, int max) {
    return g_app ? cb::web::ReadBoard(g_app->game->ctx(), out, max) : 0;
}

EMSCRIPTEN_KEEPALIVE int cb_hand() { return g_app ? cb::web::ReadHand(g_app->game->ctx()) : 0; }

EMSCRIPTEN_KEEPALIVE int cb_hand_column() { return g_app ? cb::web::ReadHandColumn(g_app->game->ctx()) : -1; }

EMSCRIPTEN_KEEPALIVE const char* cb_popups() {
    if (!g_app) return "";
    g_app->scratch = cb::web::ReadPopups(g_app->game->ctx());
    return g_app->scratch.c_str();
}

EMSCRIPTEN_KEEPALIVE int cb_object(const char* path, float* out2) {
    return g_app && path ? cb::web::ObjectScreenPosition(g_app->game->ctx(), path, out2) : 0;
}

EMSCRIPTEN_KEEPALIVE int cb_settled() { return g_app ? cb::web::ReadSettled(g_app->game->ctx()) : -1; }

EMSCRIPTEN_KEEPALIVE const char* cb_queue() {
    if (!g_app) return "";
    g_app->scratch = cb::web::ReadQueue(g_app->game->ctx());
    return g_app->scratch.c_str();
}

EMSCRIPTEN_KEEPALIVE int cb_pad(int index, float* out2) {
    return g_app ? cb::web::PadScreenPosition(g_app->game->ctx(), index, out2) : 0;
}

EMSCRIPTEN_KEEPALIVE int cb_store_in_memory() { return g_app && g_app->store.InMemory() ? 1 : 0; }

}  // extern "C"
