/*
 * Answers questions about the running game by looking at live objects and context state at each
 * call, keeping no copy of its own. Board questions go through Game(), which yields a manager only
 * while the play scene is active, and fall back to a neutral value when it yields none. Object
 * questions usually start with Find, and reads such as TextOf and ButtonOn accept the null it
 * returns for a miss, so the two can be chained without a check between them.
 */
#include "game/shell/ReadModel.h"

#include <cmath>
#include <functional>

#include "engine/Context.h"
#include "game/menu/MenuController.h"
#include "game/menu/ZeppelinManager.h"
#include "game/merge/BrickManager.h"
#include "game/play/CDefine.h"
#include "game/play/InGameManager.h"
#include "game/play/ScoreManager.h"
#include "game/play/TouchPadManager.h"
#include "game/shell/CLanguageControl.h"
#include "game/shell/LanguageCode.h"
#include "game/shell/Scenes.h"

namespace cb {

namespace {

// The boot scene's one-time notice.
constexpr const char* kNoticePopup = CDefine::NOTICE_POPUP;

// Empty pieces are kept: "A//B" gives "A", "", "B", and an empty path gives one empty name. Find
// relies on this to turn such paths down.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        size_t slash = path.find('/', from);
        parts.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return parts;
}

// Visits parents before their children, in child order, and leaves out the starting object itself.
void Descendants(const GameObject* o, const std::function<void(GameObject*)>& fn) {
    for (auto& ch : o->children()) {
        fn(ch.get());
        Descendants(ch.get(), fn);
    }
}

}  // namespace

InGameManager* ReadModel::Game() const {
    // The scene name is checked first so that a manager still held in BoardState is not read from
    // another scene. The result can be null in the play scene too, so callers test it either way.
    if (ctx_.ActiveScene() != CDefine::InGameSceneName) return nullptr;
    return ctx_.Get<BoardState>().manager.get();
}

bool ReadModel::HasBoard() const { return Game() != nullptr; }

std::vector<int> ReadModel::Board() const {
    std::vector<int> cells(CDefine::i_sizeOfDefaultList, 0);
    if (!Game()) return cells;
    const BoardState& b = ctx_.Get<BoardState>();
    // Both bounds matter: the result keeps its fixed length, with zeros where the matrix is
    // shorter.
    for (size_t i = 0; i < cells.size() && i < b.i_BrickMatrixList.size(); ++i) cells[i] = b.i_BrickMatrixList[i];
    return cells;
}

std::optional<ReadModel::Hand> ReadModel::HandBrick() const {
    InGameManager* g = Game();
    // The brick object alone is not enough; b_loadedNewBrick must be set as well before it counts
    // as waiting in hand.
    if (!g || !g->b_loadedNewBrick || !g->newBrick || GameOver()) return std::nullopt;
    Hand h;
    BrickManager* bm = g->newBrickManager.get();
    // A brick without a readable label is still reported as in hand, with "?" for its value.
    h.value = bm && bm->brickText ? bm->brickText->text : std::string("?");
    h.column = HandColumn();
    return h;
}

// Falls back to 2, the middle of columns 0 to 4, when there is no board, no launch positions or no
// usable last drop. With a brick in hand the nearest launch position by x wins. For launch
// positions at -2, -1, 0, 1, 2 and a brick at 0.9, the distances are 2.9, 1.9, 0.9, 0.1, 1.1,
// giving column 3. The comparison is strict, so a tie goes to the lower column: x = 0.5 gives 2.
int ReadModel::HandColumn() const {
    InGameManager* g = Game();
    if (!g || g->v2_brickPositionTrf.empty()) return 2;
    if (!g->newBrick) {
        int c = g->i_lastBrickDropPosValue;
        return c >= 0 && c < static_cast<int>(g->v2_brickPositionTrf.size()) ? c : 2;
    }
    const float x = g->newBrick->position().x;
    size_t best = 0;
    for (size_t k = 1; k < g->v2_brickPositionTrf.size(); ++k)
        if (std::fabs(g->v2_brickPositionTrf[k].x - x) < std::fabs(g->v2_brickPositionTrf[best].x - x)) best = k;
    return static_cast<int>(best);
}

std::vector<std::string> ReadModel::Queue() const {
    std::vector<std::string> q(4, "0");
    InGameManager* g = Game();
    if (!g) return q;
    // Stops at the shorter of the two lists, so the answer has four entries however many previews
    // exist; blank labels keep the "0".
    for (size_t k = 0; k < q.size() && k < g->t_BrickPreviews.size(); ++k)
        if (auto* t = g->t_BrickPreviews[k]->GetComponent<Text>(); t && !t->text.empty()) q[k] = t->text;
    return q;
}

ReadModel::Score ReadModel::ScoreNow() const {
    Score s;
    InGameManager* g = Game();
    // The score component is looked up on the manager's own object; without it the defaults "0",
    // "0" and 0 are returned.
    ScoreManager* sm = g ? g->gameObject()->GetComponent<ScoreManager>() : nullptr;
    if (!sm) return s;
    s.current = sm->myCurrentScore.str();
    s.best = sm->myBestScore.str();
    s.combo = ScoreManager::Combo(ctx_);
    return s;
}

bool ReadModel::Settled() const {
    InGameManager* g = Game();
    return g && g->IsSettled();
}

// The flag is read only once Game() has answered, so a finished game does not show as over in
// another scene.
bool ReadModel::GameOver() const { return Game() && ctx_.Get<BoardState>().isGameOvered; }

std::vector<std::string> ReadModel::OpenPopups() const {
    std::vector<std::string> names;
    InGameManager* g = Game();
    MenuController* m = g ? g->menuController.get() : nullptr;
    // The manager's own link to the menu is preferred; the search covers scenes without a manager
    // and a link that is empty.
    if (!m) m = ctx_.FindObjectOfType<MenuController>();
    if (m)
        for (auto& h : m->popupObjList)
            if (GameObject* p = h.get()) names.push_back(p->name);
    // The notice is not in the menu's popup list, so it is looked for by name. Only an active one
    // counts, because it is built hidden and shown later.
    if (!g && Find(kNoticePopup, true)) names.push_back(kNoticePopup);
    return names;
}

std::string ReadModel::Scene() const { return ctx_.ActiveScene(); }

std::string ReadModel::Language() const { return CLanguageControl::GetLanguageString(ctx_); }

bool ReadModel::InGameStarted() const {
    // The flag is cleared when the play scene is built, not here, so the scene name is checked
    // too.
    return ctx_.ActiveScene() == CDefine::InGameSceneName && ctx_.Get<SceneFlags>().inGameStarted;
}

bool ReadModel::QuitRequested() const { return ctx_.quitRequested(); }

// Names may skip levels: "Canvas/Title" matches a Title at any depth under a Canvas. If the first
// Canvas has no such descendant, the search goes on with the next one. An inactive full match is
// remembered but does not end the search, and it is returned only when no active match exists and
// activeOnly is false.
GameObject* ReadModel::Find(const std::string& path, bool activeOnly) const {
    const std::vector<std::string> names = SplitPath(path);
    for (const std::string& n : names)
        if (n.empty()) return nullptr;
    // Depth first over the candidates of each name, in scene order; a chain
    // that is active all the way wins over one that is not.
    GameObject* firstInactive = nullptr;
    std::function<GameObject*(GameObject*, size_t)> match = [&](GameObject* o, size_t k) -> GameObject* {
        // Objects waiting to be destroyed are passed over, so a replacement with the same name can
        // be found in the same frame.
        if (o->name != names[k] || o->pendingDestroy()) return nullptr;
        if (k + 1 == names.size()) {
            // Checking the last object is enough, since being active in the hierarchy includes its
            // ancestors.
            if (o->activeInHierarchy()) return o;
            if (!firstInactive) firstInactive = o;
            return nullptr;
        }
        GameObject* found = nullptr;
        Descendants(o, [&](GameObject* d) {
            // The walk cannot be stopped early, so this test keeps later candidates from replacing
            // the first match.
            if (!found) found = match(d, k + 1);
        });
        return found;
    };
    GameObject* found = nullptr;
    ctx_.ForEachObject([&](GameObject* o) {
        if (!found) found = match(o, 0);
    });
    if (found) return found;
    return activeOnly ? nullptr : firstInactive;
}

Vec3 ReadModel::LocalPosition(const GameObject* o) const { return o ? o->transform.localPosition : Vec3{}; }

Vec3 ReadModel::LocalScale(const GameObject* o) const { return o ? o->transform.localScale : Vec3{}; }

Vec2 ReadModel::ScreenPosition(const GameObject* o) const { return ctx_.ObjectScreenPosition(o); }

// The object's own label comes before one found below it. A label that is present but blank gives
// an empty string, which differs from nullopt for no label.
std::optional<std::string> ReadModel::TextOf(const GameObject* o) const {
    if (!o) return std::nullopt;
    if (auto* t = o->GetComponent<Text>()) return t->text;
    if (auto* t = o->GetComponent<TextRenderer>()) return t->text;
    // A button or panel shows the text of its first label.
    if (auto* t = o->GetComponentInChildren<Text>()) return t->text;
    return std::nullopt;
}

bool ReadModel::ButtonOn(const GameObject* o) const {
    if (!o || !o->activeInHierarchy()) return false;
    auto* b = o->GetComponent<Button>();
    if (!b || !b->interactable) return false;
    // The image must sit on the button's own object; one on a child does not count.
    auto* img = o->GetComponent<Image>();
    return img && img->enabled && img->raycastTarget;
}

// Reports the component's own colour alpha. Fading on a parent is not multiplied in, and the first
// component found in this order decides.
std::optional<float> ReadModel::AlphaOf(const GameObject* o) const {
    if (!o) return std::nullopt;
    if (auto* i = o->GetComponent<Image>()) return i->color.a;
    if (auto* s = o->GetComponent<SpriteRenderer>()) return s->color.a;
    if (auto* t = o->GetComponent<Text>()) return t->color.a;
    if (auto* t = o->GetComponent<TextRenderer>()) return t->color.a;
    return std::nullopt;
}

std::optional<float> ReadModel::ValueOf(const GameObject* o) const {
    if (!o) return std::nullopt;
    if (auto* s = o->GetComponent<Slider>()) return s->value;
    if (auto* s = o->GetComponentInChildren<Slider>()) return s->value;
    return std::nullopt;
}

std::optional<Vec2> ReadModel::SizeOf(const GameObject* o) const {
    if (!o) return std::nullopt;
    if (auto* r = o->GetComponent<RectTransform>()) return r->size;
    if (auto* s = o->GetComponent<SpriteRenderer>()) return s->size;
    return std::nullopt;
}

std::optional<ReadModel::Label> ReadModel::LabelOf(const GameObject* o) const {
    if (!o) return std::nullopt;
    const Text* t = o->GetComponent<Text>();
    if (!t) t = o->GetComponentInChildren<Text>();
    if (!t) return std::nullopt;
    Label l;
    l.size = t->fontSize;
    // Every font other than krFont is reported as "en", whatever the language.
    l.font = t->font == LanguageCode::krFont ? "kr" : "en";
    return l;
}

bool ReadModel::PadScreen(int column, Vec2& out) const {
    InGameManager* g = Game();
    // The range is checked before the cast, because a negative column would turn into a huge
    // index. On false, out is left as it was.
    if (!g || column < 0 || column >= static_cast<int>(g->BrickTouchPannel.size())) return false;
    out = ctx_.ObjectScreenPosition(g->BrickTouchPannel[static_cast<size_t>(column)]);
    return true;
}

bool ReadModel::PadOn(int column) const {
    InGameManager* g = Game();
    if (!g || column < 0 || column >= static_cast<int>(g->BrickTouchPannel.size())) return false;
    GameObject* pad = g->BrickTouchPannel[static_cast<size_t>(column)];
    auto* col = pad->GetComponent<BoxCollider2D>();
    return col && col->enabled && pad->activeInHierarchy();
}

bool ReadModel::CellScreen(int cell, Vec2& out) const {
    InGameManager* g = Game();
    if (!g || !g->t_brickPosition || cell < 0 || cell >= CDefine::i_sizeOfDefaultList) return false;
    // The anchor is the child with the cell's own index, so the order of children must follow the
    // board numbering: row 2, column 3 is child 2 * 5 + 3 = 13.
    GameObject* anchor = g->t_brickPosition->child(static_cast<size_t>(cell));
    if (!anchor) return false;
    out = ctx_.ObjectScreenPosition(anchor);
    return true;
}

std::vector<float> ReadModel::Arrows(int column) const {
    std::vector<float> out;
    InGameManager* g = Game();
    if (!g || column < 0 || column >= static_cast<int>(g->BrickTouchPannel.size())) return out;
    auto* tp = g->BrickTouchPannel[static_cast<size_t>(column)]->GetComponent<TouchPadManager>();
    if (!tp) return out;
    for (GameObject* a : tp->arrows) {
        auto* sr = a ? a->GetComponent<SpriteRenderer>() : nullptr;
        // A missing arrow or sprite still adds a 0, so each entry keeps the index of its arrow.
        out.push_back(sr ? sr->color.a : 0);
    }
    return out;
}

std::optional<ReadModel::Airship> ReadModel::AirshipNow() const {
    if (!Game()) return std::nullopt;
    GameObject* z = ctx_.FindWithTag(CDefine::TAG_ZEPPELIN);
    if (!z) return std::nullopt;
    Airship a;
    a.position = z->position().xy();
    // Without a ZeppelinManager the airship is still reported, as not moving.
    if (auto* zm = z->GetComponent<ZeppelinManager>()) a.moving = zm->crossing;
    return a;
}

std::optional<ReadModel::Music> ReadModel::MusicNow() const {
    const Context::MusicNow& m = ctx_.music();
    // No clip means no music at all; a muted or stopped clip is still returned with its flags.
    if (m.clip.empty()) return std::nullopt;
    return Music{m.clip, m.playing, m.muted};
}

std::string ReadModel::SavingNotice() const {
    // Only an active banner text is accepted, so words left in a hidden banner are not reported.
    GameObject* o = Find("SaveWarning/SaveWarningText", true);
    if (!o) return {};
    return TextOf(o).value_or(std::string());
}

}  // namespace cb
