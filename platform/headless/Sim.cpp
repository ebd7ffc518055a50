/*
 * Runs the game without a window from a script of text commands. Run reads the lines, Line turns
 * each into an action or a printout, and the first bad line ends the run. Game time passes through
 * Frame, which steps the app by a sixtieth of a second, moves the session clock and copies out new
 * events and warnings. Boot builds the app and Kill drops it, while the store, the clock, the fake
 * service and the notifications belong to the Sim and carry over to the next boot. The app can
 * also vanish when the game quits, so code that reaches into it checks first.
 */
#include "platform/headless/Sim.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "game/play/InGameManager.h"
#include "game/services/CrashReportManager.h"
#include "game/services/SocialSdkStarter.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/ReadModel.h"
#include "platform/store/SqlitePrefsStore.h"
#ifdef CB_HAVE_CAIRO
#include "platform/cairo/CairoRenderer.h"
#endif

namespace cb {

namespace {
// The fixed step of one frame. Code that turns seconds into frames multiplies by 60, so the two
// have to change together.
constexpr double kFrame = 1.0 / 60.0;

// Formats with a fixed number of decimals; snprintf cuts off what does not fit the buffer. With
// one digit, -0.04 prints as -0.0, which holds nothing but '-', '0' and '.', so the minus goes;
// -0.5 keeps it because of the 5.
std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    std::string s = buf;
    // No "-0.0": a value that rounds to zero is zero.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Accepts the text only if the number reaches its end, so "12x" fails. errno is cleared first
// because strtoll sets it on overflow but does not reset it on success. `out` may be changed even
// when the result is false.
bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Needs no errno: a number too large for a double comes back as infinity, and the finite test
// refuses that along with a typed "inf" or "nan".
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Seconds for `tick`, `settle` and `wait`: from 0 up to a day.
bool ParseSpan(const std::string& s, double& out, std::string& error, const std::string& what) {
    // An unreadable number and a negative one share this message; zero passes and means no frames.
    if (!ParseDouble(s, out) || out < 0) {
        error = what + " takes seconds, not '" + s + "'";
        return false;
    }
    if (out > Sim::kMaxSeconds) {
        error = what + " runs at most a day (86400 s), not " + s;
        return false;
    }
    return true;
}

// Keeps a printed value on one output line: a line feed becomes a backslash and an n, and carriage
// returns are dropped.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') continue;
        else out += c;
    }
    return out;
}

// Strips spaces and tabs, no other white space. A blank string has no first character to keep and
// returns early, as substr would throw on npos.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}
}  // namespace

// ---------------------------------------------------------------- session clock

bool SessionClock::Parse(const std::string& text, LocalDateTime& out) {
    // The driver's clock counts from 1970, so earlier years are refused.
    LocalDateTime t;
    if (!ParseDateTime(text, t) || t.year < 1970) return false;
    // Written only after both checks, so a refused text leaves the caller's value as it was.
    out = t;
    return true;
}

// The clock counts in sixtieths of a second, the length of one frame.
void SessionClock::Set(LocalDateTime t) { sixtieths_ = ToSeconds(t) * 60; }

// For example 125 sixtieths read as 2 seconds, while -1 reads as -1 second and -61 as -2. Plain
// integer division would round towards zero and turn -1 into 0.
LocalDateTime SessionClock::Read() const {
    // Whole seconds, rounded down also before 1970.
    return FromSeconds(sixtieths_ >= 0 ? sixtieths_ / 60 : -((-sixtieths_ + 59) / 60));
}

// ---------------------------------------------------------------- the driver

bool Sim::ParseSeed(const std::string& s, uint64_t& out) {
    // The digit test keeps out signs and leading blanks that strtoull would take; "-1" would wrap
    // round to the largest value. Twenty digits is the length of the largest 64-bit number, and a
    // twenty-digit text beyond it is caught below through errno.
    if (s.empty() || s.size() > 20 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Reads WIDTHxHEIGHT, so "1080x1920" gives 1080 and 1920. The split is at the first 'x', and a
// second one fails the digit test on the right half. `w` and `h` are set only when both halves
// pass.
bool Sim::ParseScreen(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    const std::string a = s.substr(0, x), b = s.substr(x + 1);
    // Four digits at most, so atoi below cannot overflow.
    if (a.size() > 4 || b.size() > 4 || a.find_first_not_of("0123456789") != std::string::npos ||
        b.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int pw = std::atoi(a.c_str()), ph = std::atoi(b.c_str());
    if (pw < 1 || pw > 8192 || ph < 1 || ph > 8192) return false;
    w = pw;
    h = ph;
    return true;
}

// Prepares the options and the store but starts no game; that is left to Boot. The store is opened
// once here and serves each boot of this Sim.
Sim::Sim(Options opt) : opt_(std::move(opt)), resources_(opt_.tableDir), clock_(opt_.now) {
    // The device language the game is given; a name that is none of the
    // game's languages plays in English, and the player hears of it once.
    for (const char* name : {CLanguageControl::kEnglish, CLanguageControl::kKorean, CLanguageControl::kJapanese}) {
        // Replaces what was typed with the game's own spelling, ignoring case. This has to come
        // before the check below. A name that matches none stays as typed and is handed to the
        // game that way.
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
            // mkdtemp overwrites the X characters in place, so it needs a writable buffer that
            // ends in a null character.
            std::string tmpl = (std::filesystem::temp_directory_path() / "citybricks-sim-XXXXXX").string();
            std::vector<char> buf(tmpl.begin(), tmpl.end());
            buf.push_back('\0');
            // tempDir_ is set only for a folder made here. The destructor removes that one and
            // leaves a folder named in the options alone.
            if (mkdtemp(buf.data())) tempDir_ = dir = buf.data();
        } else {
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
        }
        store_ = SqlitePrefsStore::Open(dir + "/prefs.db", storeLog_);
    }
}

// The order matters: the app was given a raw pointer to the store, so it goes first, and the store
// is closed before its folder is removed.
Sim::~Sim() {
    app_.reset();
    store_.reset();
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

// The pointer is borrowed from the app's board state. Do not hold it across a Frame, which may
// destroy the app when the game quits.
InGameManager* Sim::game() {
    if (!app_) return nullptr;
    return app_->ctx().Get<BoardState>().manager.get();
}

// Records one event in three ways: a bounded list of the latest lines, a running total that tells
// how many were dropped from it, and a count per distinct line since the last mark. The counts
// stay right after the line itself has left the list.
void Sim::Keep(const std::string& line) {
    events_.push_back(line);
    ++eventsTotal_;
    if (events_.size() > kKeptEvents) events_.pop_front();
    ++sinceMark_[line];
}

// Copies the events added since the last call, using the context's running total and not the list
// size. With 130 recorded and 100 seen, the last 30 of the list are new. If the list holds only 20
// by then, the number is cut to 20, which also keeps the unsigned start index from wrapping below
// zero.
void Sim::CollectEvents() {
    if (!app_) return;
    const Context& c = app_->ctx();
    const auto& ev = c.events();
    uint64_t fresh = c.eventsTotal() - seenEvents_;
    if (fresh > ev.size()) fresh = ev.size();
    for (size_t k = ev.size() - static_cast<size_t>(fresh); k < ev.size(); ++k) Keep(ev[k].line);
    seenEvents_ = c.eventsTotal();
}

// Moves new warnings from the store's log and the app's log into one list. Each source has its own
// position, because the store's log outlives the app while the app's starts afresh at boot. Unlike
// the events, a full list here keeps the oldest entries: the position still advances, so later
// warnings are passed over.
void Sim::CollectLog() {
    auto take = [&](const Log& log, size_t& seen) {
        const auto& w = log.Warnings();
        // A position beyond the end means the log has become shorter since the last look, so
        // reading starts again from its beginning.
        if (seen > w.size()) seen = 0;
        for (; seen < w.size(); ++seen)
            if (log_.size() < kKeptEvents) log_.push_back(w[seen]);
    };
    take(storeLog_, seenStoreLog_);
    if (app_) take(app_->ctx().log, seenAppLog_);
}

void Sim::Frame() {
    if (!app_) return;
    // The fake service acts on its clock before the game's frame, which may
    // replace the reminder that has just come due.
    LocalNotifications::ComeDue(app_->ctx(), clock_.Read());
    app_->Frame(kFrame);
    // Moved after the game's step, so the reminders above and the game's frame read the same
    // session time.
    clock_.Frame();
    // Both have to run before the quit check: the events and the app's warnings live in its
    // context and are gone after the reset.
    CollectEvents();
    CollectLog();
    if (ReadModel(app_->ctx()).QuitRequested()) {
        // The app has quit (its writes reached the store with the frame): no
        // app runs until the next boot.
        app_.reset();
        return;
    }
}

// Stops early once the game has quit, so fewer than `n` frames may run.
void Sim::Frames(int n) {
    for (int k = 0; k < n && app_; ++k) Frame();
}

void Sim::Boot() {
    // The services are pointers into this Sim, which therefore has to outlive the app. They also
    // carry saved data and the time from one boot to the next.
    PlatformServices p;
    p.store = store_.get();
    p.clock = &clock_;
    p.links = &links_;
    p.resources = &resources_;
    p.screenWidth = opt_.screenW;
    p.screenHeight = opt_.screenH;
    p.systemLanguage = opt_.lang;
    p.seed = opt_.seed;
    // The driver's build has a rating page and the store's page of the
    // maker's games (unless a test says otherwise), and a page of the maker's
    // other game, so what offers them shows.
    p.reviewLink = opt_.reviewLink;
    p.downloadLink = opt_.downloadLink;
    p.moreGamesLink = opt_.moreGamesLink;
    app_ = std::make_unique<GameApp>(p);
    // The fakes are attached before the app boots, so they are already in place when the game's
    // own start-up code runs.
    LocalGameService::Attach(app_->ctx(), &service_);
    LocalNotifications::Attach(app_->ctx(), &notifications_);
    // What came due while no game ran was the device's to show, not this game's.
    for (NotificationEntry& e : notifications_.entries)
        if (ToSeconds(e.at) <= ToSeconds(clock_.Read())) e.cameDue = true;
    // A report the test lays in is the last session's once, at the first boot.
    CrashReportManager::SetLastSessionReport(app_->ctx(), opt_.lastSessionReport);
    opt_.lastSessionReport.clear();
    // The new context counts its events and warnings from zero, so old positions would skip the
    // first ones. The position in the store's log stays, since that log is not new.
    seenEvents_ = 0;
    seenAppLog_ = 0;
    held_ = false;
    app_->Boot();
    // Booting may record something before the first frame, and the loop below may end without
    // running one.
    CollectEvents();
    CollectLog();
    // Boot scenes and all, until the in-game scene's objects have started,
    // or a boot scene holds on its notice.
    for (int k = 0; k < 60 * 30 && app_ && !app_->InGameStarted(); ++k) {
        // The loop gives up after 1800 frames, half a minute of game time. An open popup with no
        // board means the boot is waiting for the player, and more frames would not get past it.
        ReadModel rm(app_->ctx());
        if (!rm.HasBoard() && !rm.OpenPopups().empty()) break;
        Frame();
    }
}

void Sim::Kill() {
    // The process dies: no frame runs and nothing more is written.
    if (app_) {
        // The last chance to copy these out, since they go away with the app.
        CollectEvents();
        CollectLog();
        // Writes still waiting are thrown away before the app is destroyed, so the next boot finds
        // only what had reached the store.
        app_->ctx().prefs().DropPending();
    }
    app_.reset();
}

// Runs frames until the board is at rest. False means either that the time ran out or that the
// board or the app went away; `taken` is then left untouched. One second allows 60 frames and 61
// checks, the first before a frame has run, so a board already at rest takes 0 seconds.
bool Sim::Settle(double maxSeconds, double* taken) {
    int frames = static_cast<int>(std::lround(maxSeconds * 60));
    for (int k = 0; k <= frames; ++k) {
        if (!app_ || !ReadModel(app_->ctx()).HasBoard()) return false;
        if (ReadModel(app_->ctx()).Settled()) {
            if (taken) *taken = k * kFrame;
            return true;
        }
        // The last pass only checks, which keeps the run within the limit.
        if (k < frames) Frame();
    }
    return false;
}

void Sim::RunInput() {
    // One frame, then as many as the input path still needs (a key's touch).
    Frame();
    // At most 60 further frames, so input that never finishes cannot hang the script.
    for (int k = 0; k < 60 && app_ && app_->input().Pending(); ++k) Frame();
}

// Sends at most one event, with down going before up and up before a move, then runs a frame so
// the game handles it before the next. A tap is therefore two calls and two frames.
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

// Finds the screen point of a column's pad. On false, `x` and `y` are not set, so callers have to
// check the result.
bool Sim::PadPosition(int column, float& x, float& y) {
    Vec2 s;
    if (!app_ || !ReadModel(app_->ctx()).PadScreen(column, s)) return false;
    x = s.x;
    y = s.y;
    return true;
}

// Plays a drop as a touch on the pad: press in one frame, release in the next. The point is read
// once, so both land on the same spot. Without a position for the pad nothing happens.
void Sim::Drop(int column) {
    float x, y;
    if (!PadPosition(column, x, y)) return;
    Pointer(true, true, false, x, y);
    Pointer(false, false, true, x, y);
}

// Six lines of five numbers, taken row by row: cell 7 is the third number of the second line. With
// no app running the board prints as zeros, so the shape of the output stays the same.
std::string Sim::BoardText() {
    std::ostringstream o;
    const std::vector<int> cells = app_ ? ReadModel(app_->ctx()).Board() : std::vector<int>(30, 0);
    for (int r = 0; r < 6; ++r) {
        for (int col = 0; col < 5; ++col) o << (col ? " " : "") << cells[static_cast<size_t>(r * 5 + col)];
        o << "\n";
    }
    return o.str();
}

// "hand none" covers both an empty hand and no running game.
std::string Sim::HandText() {
    auto h = app_ ? ReadModel(app_->ctx()).HandBrick() : std::nullopt;
    if (!h) return "hand none";
    return "hand " + h->value + " col " + std::to_string(h->column);
}

// With no app running, four zeros stand in for the queue.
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

// The type is printed with the value, so the number 1 and the text "1" can be told apart. A null
// pointer means the key is not stored.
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

// Writes one piece of state to `out`, or returns false with the reason in `error`. `args` must
// hold at least the name of what to print. `path` is the rest of the line as typed, so object
// names with spaces work although `args` is split at them.
bool Sim::Print(const std::vector<std::string>& args, const std::string& path, std::ostream& out,
                std::string& error) {
    const std::string& what = args[0];
    std::unique_ptr<ReadModel> rm = app_ ? std::make_unique<ReadModel>(app_->ctx()) : nullptr;
    // The object at the PATH of a print: inactive ones too, active first.
    auto object = [&]() -> GameObject* {
        if (path.empty()) {
            error = "print " + what + " takes a PATH";
            return nullptr;
        }
        // Without an app there is no read model and a path counts as not found. A non-null result
        // thus proves `rm` exists, which is why the branches below use it unchecked after this
        // call.
        GameObject* o = rm ? rm->Find(path, false) : nullptr;
        if (!o) error = "no object at " + path;
        return o;
    };
    auto missing = [&](const std::string& part) {
        // Returns false so that a branch can report the missing part and leave in one statement.
        error = path + " has no " + part;
        return false;
    };

    if (what == "board") out << BoardText();
    else if (what == "hand") out << HandText() << "\n";
    else if (what == "queue") out << QueueText() << "\n";
    else if (what == "score") out << ScoreText() << "\n";
    else if (what == "popups") {
        const std::vector<std::string> open = rm ? rm->OpenPopups() : std::vector<std::string>{};
        std::string s = "popups";
        for (const std::string& n : open) s += " " + n;
        out << (open.empty() ? "popups none" : s) << "\n";
    } else if (what == "time") {
        double gt = app_ ? app_->ctx().time().time : 0, rt = app_ ? app_->ctx().time().realtime : 0;
        out << "time " << Fixed(gt, 3) << " " << Fixed(rt, 3) << "\n";
    } else if (what == "prefs") {
        // A running game is asked for its own view of the preferences; the store is read directly
        // only when no game runs. An empty prefix matches every key.
        auto all = app_ ? app_->ctx().prefs().All() : store_->LoadAll(storeLog_);
        for (auto& [k, v] : all)
            if (k.compare(0, path.size(), path) == 0) PrintPref(out, k, &v);
    } else if (what == "events") {
        long long n = static_cast<long long>(events_.size());
        if (args.size() > 2 || (args.size() == 2 && (!ParseInt(args[1], n) || n < 0))) {
            error = "print events takes a count";
            return false;
        }
        if (eventsTotal_ > events_.size())
            out << "events kept " << events_.size() << " of " << eventsTotal_ << " (the latest " << kKeptEvents
                << ")\n";
        // With 10 lines kept, a count of 3 starts at index 7. A count of 20 starts at 0, where the
        // bare subtraction would wrap round.
        size_t from = events_.size() > static_cast<size_t>(n) ? events_.size() - static_cast<size_t>(n) : 0;
        for (size_t k = from; k < events_.size(); ++k) out << events_[k] << "\n";
    } else if (what == "count") {
        if (path.empty()) {
            error = "print count takes a PREFIX";
            return false;
        }
        uint64_t n = 0;
        // The keys are sorted, so those sharing the prefix stand together: start at the first one
        // and stop at the first that differs. The sum takes in events that have already left the
        // kept list.
        for (auto it = sinceMark_.lower_bound(path); it != sinceMark_.end() && it->first.compare(0, path.size(), path) == 0;
             ++it)
            n += it->second;
        out << "count " << path << "|" << n << "\n";
    } else if (what == "text") {
        GameObject* o = object();
        if (!o) return false;
        auto t = rm->TextOf(o);
        if (!t) return missing("text");
        out << "text " << path << "|" << Escape(*t) << "\n";
    } else if (what == "button") {
        GameObject* o = object();
        if (!o) return false;
        out << "button " << path << "|" << (rm->ButtonOn(o) ? "on" : "off") << "\n";
    } else if (what == "x" || what == "y") {
        GameObject* o = object();
        if (!o) return false;
        const Vec3 p = rm->LocalPosition(o);
        out << what << " " << path << "|" << Fixed(what == "x" ? p.x : p.y, 1) << "\n";
    } else if (what == "alpha") {
        GameObject* o = object();
        if (!o) return false;
        auto a = rm->AlphaOf(o);
        if (!a) return missing("image, sprite or text");
        out << "alpha " << path << "|" << Fixed(*a, 2) << "\n";
    } else if (what == "value") {
        GameObject* o = object();
        if (!o) return false;
        auto v = rm->ValueOf(o);
        if (!v) return missing("slider");
        out << "value " << path << "|" << Fixed(*v, 3) << "\n";
    } else if (what == "scale") {
        GameObject* o = object();
        if (!o) return false;
        const Vec3 s = rm->LocalScale(o);
        out << "scale " << path << "|" << Fixed(s.x, 2) << " " << Fixed(s.y, 2) << " " << Fixed(s.z, 2) << "\n";
    } else if (what == "size") {
        GameObject* o = object();
        if (!o) return false;
        auto s = rm->SizeOf(o);
        if (!s) return missing("size");
        out << "size " << path << "|" << Fixed(s->x, 1) << " " << Fixed(s->y, 1) << "\n";
    } else if (what == "label") {
        GameObject* o = object();
        if (!o) return false;
        auto l = rm->LabelOf(o);
        if (!l) return missing("label");
        // A size within 0.001 of a whole number prints without decimals: 24.0004 gives 24, while
        // 24.5 stays 24.5.
        const bool whole = std::fabs(l->size - std::round(l->size)) < 1e-3f;
        out << "label " << path << "|" << (whole ? Fixed(std::round(l->size), 0) : Fixed(l->size, 1)) << " "
            << l->font << "\n";
    } else if (what == "scene") {
        out << "scene " << (rm ? rm->Scene() : std::string("none")) << "\n";
    } else if (what == "lang") {
        out << "lang " << (rm ? rm->Language() : opt_.lang) << "\n";
    } else if (what == "clock") {
        out << "clock " << FormatDateTime(clock_.Read()) << "\n";
    } else if (what == "pads") {
        out << "pads";
        for (int c = 0; c < 5; ++c) out << " " << (rm && rm->PadOn(c) ? 1 : 0);
        out << "\n";
    } else if (what == "arrows") {
        for (int c = 0; c < 5; ++c) {
            std::vector<float> a = rm ? rm->Arrows(c) : std::vector<float>{};
            // Fills up with zeros or cuts to three, so each column prints the same number of
            // fields.
            a.resize(3, 0);
            out << "arrows " << c;
            for (float v : a) out << " " << Fixed(v, 1);
            out << "\n";
        }
    } else if (what == "airship") {
        auto a = rm ? rm->AirshipNow() : std::nullopt;
        if (!a) out << "airship none\n";
        else
            out << "airship " << Fixed(a->position.x, 1) << " " << Fixed(a->position.y, 1) << " "
                << (a->moving ? "moving" : "still") << "\n";
    } else if (what == "music") {
        auto m = rm ? rm->MusicNow() : std::nullopt;
        if (!m) out << "music none\n";
        else
            out << "music " << m->clip << " " << (m->playing ? "playing" : "stopped") << " "
                << (m->muted ? "muted" : "unmuted") << "\n";
    } else if (what == "notifications") {
        // Sorts pointers, so the stored list keeps its own order. The sort is stable: entries due
        // at the same second print in the order they are stored.
        std::vector<const NotificationEntry*> list;
        for (const NotificationEntry& e : notifications_.entries) list.push_back(&e);
        std::stable_sort(list.begin(), list.end(), [](const NotificationEntry* a, const NotificationEntry* b) {
            return ToSeconds(a->at) < ToSeconds(b->at);
        });
        // Read once for the whole list. An entry due at exactly this second no longer counts as
        // pending.
        const int64_t now = ToSeconds(clock_.Read());
        out << "notifications " << list.size() << "\n";
        for (const NotificationEntry* e : list)
            out << "notification " << e->channel << " " << FormatDateTime(e->at) << " "
                << (ToSeconds(e->at) > now ? "pending" : e->silent ? "silent" : "shown") << "|" << e->title << "|" << e->text
                << "\n";
    } else if (what == "log") {
        // Picks up warnings logged since the last frame, or while no app was running.
        CollectLog();
        if (log_.empty()) out << "log none\n";
        for (const std::string& w : log_) out << "log " << Escape(w) << "\n";
        // Printing empties the list, so a warning shows up once and there is room again under the
        // limit.
        log_.clear();
    } else {
        error = "print: unknown '" + what + "'";
        return false;
    }
    return true;
}

// Carries out one script line. False means it could not be done and `error` says why; blank lines
// and pure comments succeed without effect. Words are split at white space for the checks, while
// paths and text values are cut from the typed line so that their inner spaces survive.
bool Sim::Line(const std::string& raw, std::ostream& out, std::string& error) {
    // What the app recorded between frames (tests call into it) counts too.
    CollectEvents();
    // A comment runs from '#' to the end of the line, wherever it starts.
    std::string line = raw.substr(0, raw.find('#'));
    // Allows for files with Windows line ends. It has to come before Trim, which does not strip a
    // carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = Trim(line);
    std::vector<std::string> args;
    {
        std::istringstream in(line);
        for (std::string a; in >> a;) args.push_back(a);
    }
    if (args.empty()) return true;
    const std::string cmd = args[0];
    args.erase(args.begin());
    // The rest of the line after `skipWords` words of the arguments, as typed.
    auto rest = [&](size_t skipWords) {
        // For "pref set name string Big  City", skipping three words steps over "set", "name" and
        // "string" and returns "Big  City" with both inner spaces. If the line ends sooner the
        // result is empty.
        size_t pos = line.find_first_of(" \t");  // past the command
        for (size_t w = 0; w < skipWords && pos != std::string::npos; ++w) {
            pos = line.find_first_not_of(" \t", pos);
            pos = pos == std::string::npos ? pos : line.find_first_of(" \t", pos);
        }
        if (pos == std::string::npos) return std::string();
        pos = line.find_first_not_of(" \t", pos);
        return pos == std::string::npos ? std::string() : Trim(line.substr(pos));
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
    auto needBoard = [&]() {
        if (!needApp()) return false;
        if (!ReadModel(app_->ctx()).HasBoard()) {
            error = cmd + " needs the game board (it is not up)";
            return false;
        }
        return true;
    };
    // An optional last argument of seconds, 60 when absent.
    auto limit = [&](size_t at, double& s) {
        // `at` is the index of the optional argument. In "wait scene Main 5" it is 2, so three
        // arguments pass, two leave the 60 seconds in place and four are refused.
        s = 60;
        if (args.size() > at + 1) {
            error = cmd + ": too many arguments";
            return false;
        }
        return args.size() <= at || ParseSpan(args[at], s, error, cmd);
    };

    if (cmd == "boot") {
        if (!want(0)) return false;
        // Makes boot a restart when a game is running: its unsaved writes are lost, as in a crash,
        // and the new game starts from the store.
        Kill();
        Boot();
    } else if (cmd == "tick") {
        double s;
        if (!want(1) || !ParseSpan(args[0], s, error, "tick")) return false;
        // With no app running the device's time still passes.
        if (!app_) clock_.Add(s);
        // Rounded to the nearest frame: 0.5 seconds runs 30 frames, 0.005 seconds none. Without an
        // app this does nothing, as the time was added above.
        Frames(static_cast<int>(std::lround(s * 60)));
    } else if (cmd == "settle") {
        double s = 60;
        if (args.size() > 1) {
            error = "settle takes optional seconds";
            return false;
        }
        if ((args.size() == 1 && !ParseSpan(args[0], s, error, "settle")) || !needBoard()) return false;
        double taken = 0;
        // A timeout is an ordinary result line and not an error, so the script goes on. It is also
        // printed when the board goes away during the wait.
        if (Settle(s, &taken)) out << "settled " << Fixed(taken, 2) << "\n";
        else out << "timeout\n";
    } else if (cmd == "drop") {
        long long c;
        // A wrong number of arguments already has its message from `want`; if the number is right
        // but the value is not, `error` is still empty and gets this one. The pattern, used again
        // below, relies on `error` being empty on entry, which Run ensures with a new string per
        // line.
        if (!want(1) || !ParseInt(args[0], c) || c < 0 || c > 4)
            return error.empty() ? (error = "drop takes a column 0-4", false) : false;
        if (!needBoard()) return false;
        Drop(static_cast<int>(c));
    } else if (cmd == "press" || cmd == "move" || cmd == "release") {
        // Press, move and release are separate commands of one frame each, so a script can build a
        // drag from them. Both ways of naming the point, a pad's column or plain coordinates, end
        // in the same `x` and `y`.
        float x = 0, y = 0;
        if (!args.empty() && args[0] == "pad") {
            long long c;
            if (!want(2) || !ParseInt(args[1], c) || c < 0 || c > 4)
                return error.empty() ? (error = cmd + " pad takes a column 0-4", false) : false;
            if (!needBoard() || !PadPosition(static_cast<int>(c), x, y)) return false;
        } else {
            double dx, dy;
            if (!want(2) || !ParseDouble(args[0], dx) || !ParseDouble(args[1], dy))
                return error.empty() ? (error = cmd + " takes X Y or pad C", false) : false;
            if (!needApp()) return false;
            x = static_cast<float>(dx);
            y = static_cast<float>(dy);
        }
        if (cmd == "press") Pointer(true, true, false, x, y);
        else if (cmd == "move") Pointer(false, true, false, x, y);
        else Pointer(false, false, true, x, y);
    } else if (cmd == "tap") {
        long long n;
        if (!want(2) || args[0] != "cell" || !ParseInt(args[1], n) || n < 0 || n > 29)
            return error.empty() ? (error = "tap takes: cell N (0-29)", false) : false;
        Vec2 p;
        if (!needBoard() || !ReadModel(app_->ctx()).CellScreen(static_cast<int>(n), p)) return false;
        Pointer(true, true, false, p.x, p.y);
        Pointer(false, false, true, p.x, p.y);
    } else if (cmd == "click") {
        const std::string path = rest(0);
        if (path.empty()) {
            error = "click takes a PATH";
            return false;
        }
        if (!needApp()) return false;
        ReadModel rm(app_->ctx());
        GameObject* target = rm.Find(path, true);
        if (!target) {
            error = "no active object at " + path;
            return false;
        }
        // The click is a touch at the target's screen position and takes the same way as a
        // player's finger, instead of calling the button. The point is read before the press, so
        // the release lands there too even if the object moves.
        Vec2 p = rm.ScreenPosition(target);
        Pointer(true, true, false, p.x, p.y);
        Pointer(false, false, true, p.x, p.y);
    } else if (cmd == "key") {
        using K = InputPath::Key;
        static const std::map<std::string, K> kKeys = {
            {"back", K::Back},       {"left", K::Left},       {"right", K::Right}, {"drop", K::Drop},
            {"undo", K::Undo},       {"remove", K::Remove},   {"upgrade", K::Upgrade},
            {"skip", K::Skip},       {"retry", K::Retry}};
        // A wrong number of arguments is treated like an unknown key, so one message covers both.
        auto it = args.size() == 1 ? kKeys.find(args[0]) : kKeys.end();
        if (it == kKeys.end()) {
            error = "key takes back, left, right, drop, undo, remove, upgrade, skip or retry";
            return false;
        }
        if (!needApp()) return false;
        app_->input().KeyDown(it->second);
        RunInput();
    } else if (cmd == "kill") {
        if (!want(0)) return false;
        Kill();
    } else if (cmd == "wait") {
        double s = 60;
        // The condition is asked again after the game may have quit, so each version of it checks
        // for the app itself.
        std::function<bool()> done;
        if (args.size() >= 2 && args[0] == "scene") {
            if (!limit(2, s)) return false;
            const std::string name = args[1];
            done = [this, name] { return app_ && app_->ctx().ActiveScene() == name; };
        } else if (args.size() >= 2 && args[0] == "airship" && args[1] == "moving") {
            if (!limit(2, s)) return false;
            done = [this] {
                if (!app_) return false;
                auto a = ReadModel(app_->ctx()).AirshipNow();
                return a && a->moving;
            };
        } else {
            error = "wait takes: scene NAME [S], airship moving [S]";
            return false;
        }
        if (!needApp()) return false;
        const int frames = static_cast<int>(std::lround(s * 60));
        int k = 0;
        // Checked before each frame, so a condition that already holds gives "waited 0.00". It is
        // asked once more after the loop, which lets one met on the very last frame count.
        while (!done() && k < frames && app_) {
            Frame();
            ++k;
        }
        if (done()) out << "waited " << Fixed(k * kFrame, 2) << "\n";
        else out << "timeout\n";
    } else if (cmd == "clock") {
        const std::string sub = args.empty() ? "" : args[0];
        if (sub == "set") {
            LocalDateTime t;
            // The date and the time are two words, so they are taken from the typed line together.
            if (!SessionClock::Parse(rest(1), t)) {
                error = "clock set takes a real date and time, YYYY/MM/DD HH:MM:SS";
                return false;
            }
            clock_.Set(t);
        } else if (sub == "add") {
            double s;
            // Negative seconds turn the clock back. The bound is 3162240000 seconds, about a
            // hundred years either way.
            if (!want(2) || !ParseDouble(args[1], s) || std::fabs(s) > 100.0 * 366 * 86400)
                return error.empty() ? (error = "clock add takes seconds", false) : false;
            clock_.Add(s);
        } else if (sub == "hold" || sub == "run") {
            if (!want(1)) return false;
            clock_.Hold(sub == "hold");
        } else {
            error = "clock takes set, add, hold or run";
            return false;
        }
    } else if (cmd == "app") {
        if (!want(1) || (args[0] != "hide" && args[0] != "show"))
            return error.empty() ? (error = "app takes hide or show", false) : false;
        if (!needApp()) return false;
        // One call serves both directions: true for show, false for hide. No frame runs here, so
        // its effects on the game's next step need a tick.
        SocialSdkStarter::OnHideGame(app_->ctx(), args[0] == "show");
    } else if (cmd == "service") {
        if (args.size() != 2 || args[0] != "answer" || (args[1] != "ok" && args[1] != "cancel" && args[1] != "fail")) {
            error = "service takes: answer ok|cancel|fail";
            return false;
        }
        service_.answer = args[1];
    } else if (cmd == "mark") {
        if (!want(0)) return false;
        // Only the counts start again; the kept events and their total stay.
        sinceMark_.clear();
    } else if (cmd == "pref") {
        const std::string sub = args.empty() ? "" : args[0];
        if (sub == "set") {
            // Three words are enough, since a string may be empty: "pref set name string" stores
            // an empty text. The number types refuse an empty value when it is parsed.
            if (args.size() < 3) {
                error = "pref set takes KEY int|float|string VALUE";
                return false;
            }
            const std::string& key = args[1];
            const std::string& type = args[2];
            std::string value = rest(3);
            PrefValue v;
            long long iv;
            double dv;
            // Parsed in a wider type first, so 3000000000 is refused here and not cut down to an
            // int.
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
                // Flushed at once, so the value is in the store even if the next command is a
                // kill.
                p.Flush();
            } else {
                // The second field marks a deletion: false here with a value, true for "del" below
                // with an empty one.
                store_->Commit({{key, false, v}}, storeLog_);
            }
        } else if (sub == "get" || sub == "del") {
            const std::string key = rest(1);
            if (key.empty()) {
                error = "pref " + sub + " takes KEY";
                return false;
            }
            if (sub == "get") {
                auto all = app_ ? app_->ctx().prefs().All() : store_->LoadAll(storeLog_);
                auto it = all.find(key);
                PrintPref(out, key, it == all.end() ? nullptr : &it->second);
            } else if (app_) {
                app_->ctx().prefs().DeleteKey(key);
                app_->ctx().prefs().Flush();
            } else {
                store_->Commit({{key, true, {}}}, storeLog_);
            }
        } else {
            error = "pref takes set, get or del";
            return false;
        }
        // Reading or writing the store may have logged a warning, and with no app running there is
        // no frame to pick it up.
        CollectLog();
    } else if (cmd == "print") {
        if (args.empty()) {
            error = "print takes what to print";
            return false;
        }
        if (!Print(args, rest(1), out, error)) return false;
    } else if (cmd == "shot") {
        if (!want(1) || !needApp()) return false;
#ifdef CB_HAVE_CAIRO
        // Pictures the current state without running a frame, so taking a shot does not move the
        // game on.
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

// Returns 0 when the input ends and 2 at the first line that fails; later lines are not run. Line
// numbers start at 1 and count blank and comment lines, so they match the script as an editor
// shows it.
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
