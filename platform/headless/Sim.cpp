#include "platform/headless/Sim.h"

#include <strings.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "game/merge/BrickManager.h"
#include "game/menu/MenuController.h"
#include "game/play/InGameManager.h"
#include "game/play/ScoreManager.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/ReadModel.h"
#include "platform/store/SqlitePrefsStore.h"
#ifdef CB_HAVE_CAIRO
#include "platform/cairo/CairoRenderer.h"
#endif

namespace cb {

namespace {
constexpr double kFrame = 1.0 / 60.0;

std::string Fixed(double v, int digits = 3) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
}  // namespace

Sim::Sim(Options opt) : opt_(std::move(opt)), resources_(opt_.tableDir), clock_(opt_.now) {
    // The device language the game is given; a name that is none of the
    // game's languages plays in English, and the player hears of it once.
    for (const char* name : {CLanguageControl::kEnglish, CLanguageControl::kKorean, CLanguageControl::kJapanese}) {
        if (strcasecmp(opt_.lang.c_str(), name) == 0) opt_.lang = name;
    }
    if (!CLanguageControl::IsServedLanguage(opt_.lang)) {
        std::fprintf(stderr,
                     "citybricks-sim: --lang \"%s\" is not one of the game's languages (English, Korean, Japanese): "
                     "playing in English\n",
                     opt_.lang.c_str());
    }
    if (opt_.memoryStore) {
        store_ = std::make_unique<MemoryPrefsStore>();
    } else {
        std::string dir = opt_.dataDir;
        if (dir.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "citybricks-sim-XXXXXX").string();
            std::vector<char> buf(tmpl.begin(), tmpl.end());
            buf.push_back('\0');
            if (mkdtemp(buf.data())) tempDir_ = dir = buf.data();
        } else {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
        }
        store_ = SqlitePrefsStore::Open(dir + "/prefs.db", storeLog_);
    }
}

Sim::~Sim() {
    app_.reset();
    store_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

InGameManager* Sim::game() {
    if (!app_) return nullptr;
    return app_->ctx().Get<BoardState>().manager.get();
}

void Sim::CollectEvents() {
    if (!app_) return;
    const Context& c = app_->ctx();
    const auto& ev = c.events();
    uint64_t fresh = c.eventsTotal() - seenEvents_;
    if (fresh > ev.size()) fresh = ev.size();
    for (size_t k = ev.size() - static_cast<size_t>(fresh); k < ev.size(); ++k) events_.push_back(ev[k].line);
    seenEvents_ = c.eventsTotal();
}

void Sim::Frame() {
    if (!app_) return;
    app_->Frame(kFrame);
    CollectEvents();
    if (app_->ctx().quitRequested()) {
        // The app has quit (its writes reached the store with the frame): no
        // app runs until the next boot.
        app_.reset();
        return;
    }
}

void Sim::Frames(int n) {
    for (int k = 0; k < n; ++k) Frame();
}

void Sim::Boot() {
    PlatformServices p;
    p.store = store_.get();
    p.clock = &clock_;
    p.resources = &resources_;
    p.screenWidth = opt_.screenW;
    p.screenHeight = opt_.screenH;
    p.systemLanguage = opt_.lang;
    p.seed = opt_.seed;
    // The driver's build has a rating page, so the rating prompt shows.
    p.reviewLink = "https://citybricks.example/rate";
    app_ = std::make_unique<GameApp>(p);
    seenEvents_ = 0;
    held_ = false;
    app_->Boot();
    CollectEvents();
    // Boot scenes and all, until the in-game scene's objects have started.
    for (int k = 0; k < 60 * 30 && !app_->InGameStarted(); ++k) Frame();
}

void Sim::Kill() {
    // The process dies: no frame runs and nothing more is written.
    if (app_) app_->ctx().prefs().DropPending();
    app_.reset();
}

bool Sim::Settle(double maxSeconds, double* taken) {
    int frames = static_cast<int>(std::lround(maxSeconds * 60));
    for (int k = 0; k <= frames; ++k) {
        InGameManager* g = game();
        if (!g) return false;
        if (g->IsSettled()) {
            if (taken) *taken = k * kFrame;
            return true;
        }
        if (k < frames) Frame();
    }
    return false;
}

void Sim::Pointer(bool down, bool held, bool up, float x, float y) {
    if (!app_) return;
    InputPath& in = app_->input();
    if (down) in.PointerDown({x, y});
    else if (up) in.PointerUp({x, y});
    else if (held) in.PointerMove({x, y});
    held_ = held;
    lastX_ = x;
    lastY_ = y;
    Frame();
}

bool Sim::PadPosition(int column, float& x, float& y) {
    Vec2 s;
    if (!app_ || !ReadModel(app_->ctx()).PadScreen(column, s)) return false;
    x = s.x;
    y = s.y;
    return true;
}

void Sim::Drop(int column) {
    float x, y;
    if (!PadPosition(column, x, y)) return;
    Pointer(true, true, false, x, y);
    Pointer(false, false, true, x, y);
}

std::string Sim::BoardText() {
    std::ostringstream o;
    const std::vector<int> cells = app_ ? ReadModel(app_->ctx()).Board() : std::vector<int>(30, 0);
    for (int r = 0; r < 6; ++r) {
        for (int col = 0; col < 5; ++col) o << (col ? " " : "") << cells[static_cast<size_t>(r * 5 + col)];
        o << "\n";
    }
    return o.str();
}

std::string Sim::HandText() {
    auto h = app_ ? ReadModel(app_->ctx()).HandBrick() : std::nullopt;
    if (!h) return "hand none";
    return "hand " + h->value + " col " + std::to_string(h->column);
}

std::string Sim::QueueText() {
    std::string s = "queue";
    const std::vector<std::string> q = app_ ? ReadModel(app_->ctx()).Queue() : std::vector<std::string>(4, "0");
    for (const std::string& v : q) s += " " + v;
    return s;
}

std::string Sim::ScoreText() {
    const ReadModel::Score sc = app_ ? ReadModel(app_->ctx()).ScoreNow() : ReadModel::Score{};
    return "score " + sc.current + " best " + sc.best + " combo " + std::to_string(sc.combo);
}

void Sim::PrintPref(std::ostream& out, const std::string& key, const PrefValue* v) {
    if (!v) {
        out << "pref " << key << " none\n";
        return;
    }
    switch (v->type) {
        case PrefValue::Type::Int: out << "pref " << key << " int " << v->i << "\n"; break;
        case PrefValue::Type::Float: out << "pref " << key << " float " << v->f << "\n"; break;
        case PrefValue::Type::String: out << "pref " << key << " string " << v->s << "\n"; break;
    }
}

bool Sim::Line(const std::string& raw, std::ostream& out, std::string& error) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd) || cmd[0] == '#') return true;
    std::vector<std::string> args;
    for (std::string a; in >> a;) {
        if (a[0] == '#') break;
        args.push_back(a);
    }
    auto rest = [&](size_t skipWords) {
        // The rest of the line after `skipWords` words, as typed.
        size_t pos = 0;
        for (size_t w = 0; w < skipWords; ++w) {
            pos = line.find_first_not_of(" \t", pos);
            pos = line.find_first_of(" \t", pos);
            if (pos == std::string::npos) return std::string();
        }
        pos = line.find_first_not_of(" \t", pos);
        return pos == std::string::npos ? std::string() : line.substr(pos);
    };
    auto want = [&](size_t n) {
        if (args.size() != n) {
            error = cmd + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
            return false;
        }
        return true;
    };
    auto needApp = [&]() {
        if (!app_) {
            error = cmd + " needs a running game (boot first)";
            return false;
        }
        return true;
    };

    if (cmd == "boot") {
        if (!want(0)) return false;
        Kill();
        Boot();
    } else if (cmd == "tick") {
        double s;
        if (!want(1) || !ParseDouble(args[0], s) || s < 0) return error.empty() ? (error = "tick takes seconds", false) : false;
        if (!needApp()) return false;
        Frames(static_cast<int>(std::lround(s * 60)));
    } else if (cmd == "settle") {
        double s = 60;
        if (args.size() > 1 || (args.size() == 1 && (!ParseDouble(args[0], s) || s < 0))) {
            error = "settle takes optional seconds";
            return false;
        }
        if (!needApp()) return false;
        double taken = 0;
        if (Settle(s, &taken)) out << "settled " << Fixed(taken, 2) << "\n";
        else out << "timeout\n";
    } else if (cmd == "drop") {
        long long c;
        if (!want(1) || !ParseInt(args[0], c) || c < 0 || c > 4) return error.empty() ? (error = "drop takes a column 0-4", false) : false;
        if (!needApp()) return false;
        Drop(static_cast<int>(c));
    } else if (cmd == "press" || cmd == "move" || cmd == "release") {
        double x, y;
        if (!want(2) || !ParseDouble(args[0], x) || !ParseDouble(args[1], y))
            return error.empty() ? (error = cmd + " takes X Y", false) : false;
        if (!needApp()) return false;
        if (cmd == "press") Pointer(true, true, false, static_cast<float>(x), static_cast<float>(y));
        else if (cmd == "move") Pointer(false, true, false, static_cast<float>(x), static_cast<float>(y));
        else Pointer(false, false, true, static_cast<float>(x), static_cast<float>(y));
    } else if (cmd == "click") {
        if (!want(1) || !needApp()) return false;
        GameObject* target = app_->ctx().FindByName(args[0]);
        if (!target) {
            error = "no active object named " + args[0];
            return false;
        }
        Vec2 p = app_->ctx().ObjectScreenPosition(target);
        Pointer(true, true, false, p.x, p.y);
        Pointer(false, false, true, p.x, p.y);
    } else if (cmd == "key") {
        if (!want(1) || args[0] != "back") return error.empty() ? (error = "key takes: back", false) : false;
        if (!needApp()) return false;
        app_->input().KeyDown(InputPath::Key::Back);
        Frame();
    } else if (cmd == "kill") {
        if (!want(0)) return false;
        Kill();
    } else if (cmd == "pref") {
        if (args.empty()) {
            error = "pref takes set, get or del";
            return false;
        }
        const std::string& sub = args[0];
        if (sub == "set") {
            if (args.size() < 3) {
                error = "pref set takes KEY int|float|string VALUE";
                return false;
            }
            const std::string& key = args[1];
            const std::string& type = args[2];
            std::string value = rest(4);
            PrefValue v;
            long long iv;
            double dv;
            if (type == "int" && ParseInt(value, iv) && iv >= INT32_MIN && iv <= INT32_MAX) v = PrefValue::Int(static_cast<int>(iv));
            else if (type == "float" && ParseDouble(value, dv)) v = PrefValue::Float(static_cast<float>(dv));
            else if (type == "string") v = PrefValue::String(value);
            else {
                error = "pref set: bad " + type + " value '" + value + "'";
                return false;
            }
            if (app_) {
                PlayerPrefs& p = app_->ctx().prefs();
                if (v.type == PrefValue::Type::Int) p.SetInt(key, v.i);
                else if (v.type == PrefValue::Type::Float) p.SetFloat(key, v.f);
                else p.SetString(key, v.s);
                p.Flush();
            } else {
                store_->Commit({{key, false, v}}, storeLog_);
            }
        } else if (sub == "get") {
            if (args.size() != 2) {
                error = "pref get takes KEY";
                return false;
            }
            auto all = app_ ? app_->ctx().prefs().All() : store_->LoadAll(storeLog_);
            auto it = all.find(args[1]);
            PrintPref(out, args[1], it == all.end() ? nullptr : &it->second);
        } else if (sub == "del") {
            if (args.size() != 2) {
                error = "pref del takes KEY";
                return false;
            }
            if (app_) {
                app_->ctx().prefs().DeleteKey(args[1]);
                app_->ctx().prefs().Flush();
            } else {
                store_->Commit({{args[1], true, {}}}, storeLog_);
            }
        } else {
            error = "pref takes set, get or del";
            return false;
        }
    } else if (cmd == "print") {
        if (args.empty()) {
            error = "print takes what to print";
            return false;
        }
        const std::string& what = args[0];
        if (what == "board") out << BoardText();
        else if (what == "hand") out << HandText() << "\n";
        else if (what == "queue") out << QueueText() << "\n";
        else if (what == "score") out << ScoreText() << "\n";
        else if (what == "popups") {
            std::string s = "popups";
            const std::vector<std::string> open = app_ ? ReadModel(app_->ctx()).OpenPopups() : std::vector<std::string>{};
            for (const std::string& n : open) s += " " + n;
            out << (open.empty() ? "popups none" : s) << "\n";
        } else if (what == "time") {
            double gt = app_ ? app_->ctx().time().time : 0, rt = app_ ? app_->ctx().time().realtime : 0;
            out << "time " << Fixed(gt) << " " << Fixed(rt) << "\n";
        } else if (what == "prefs") {
            std::string prefix = args.size() > 1 ? args[1] : "";
            auto all = app_ ? app_->ctx().prefs().All() : store_->LoadAll(storeLog_);
            for (auto& [k, v] : all)
                if (k.compare(0, prefix.size(), prefix) == 0) PrintPref(out, k, &v);
        } else if (what == "events") {
            long long n = static_cast<long long>(events_.size());
            if (args.size() > 1 && (!ParseInt(args[1], n) || n < 0)) {
                error = "print events takes a count";
                return false;
            }
            size_t from = events_.size() > static_cast<size_t>(n) ? events_.size() - static_cast<size_t>(n) : 0;
            for (size_t k = from; k < events_.size(); ++k) out << events_[k] << "\n";
        } else {
            error = "print: unknown '" + what + "'";
            return false;
        }
    } else if (cmd == "shot") {
        if (!want(1) || !needApp()) return false;
#ifdef CB_HAVE_CAIRO
        DrawList list;
        app_->ctx().BuildDrawList(list);
        CairoRenderer r(opt_.screenW, opt_.screenH, opt_.spriteDir, &app_->ctx().log);
        r.Draw(list);
        if (!r.WritePng(args[0])) {
            error = "cannot write " + args[0];
            return false;
        }
#else
        error = "shot: this build draws no pictures";
        return false;
#endif
    } else {
        error = "unknown command '" + cmd + "'";
        return false;
    }
    return true;
}

int Sim::Run(std::istream& in, std::ostream& out) {
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string error;
        if (!Line(line, out, error)) {
            out << "error: " << n << ": " << error << "\n";
            out.flush();
            return 2;
        }
    }
    return 0;
}

}  // namespace cb
