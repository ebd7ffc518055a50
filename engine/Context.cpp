/*
 * Runs one game: it owns the object tree, steps it frame by frame, and turns it into a list of
 * draw items. Objects hang from the roots, which own their children; a separate flat list of
 * behaviours in attach order drives the callbacks, and flags on the behaviours keep wake, enable
 * and start from repeating. Creation inside a build delays waking until the outermost build ends,
 * while destruction and scene changes requested during a frame wait for its last step, so the
 * callback loops never meet a freed object. Drawing and hit testing walk the same tree in the same
 * order, so what is drawn last is also what is hit first. Sounds, music, vibration and links are
 * logged before they reach the platform.
 */
#include "engine/Context.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace cb {

namespace {
// Slack for the fixed step loop: repeated subtraction can leave 0.0199999999 where 0.02 is meant,
// and without it that step would slip to a later frame.
constexpr double kFixedEps = 1e-9;
}

Context::Context(const PlatformServices& platform)
    : platform_(platform), screenW_(platform.screenWidth), screenH_(platform.screenHeight) {
    if (!platform_.store) platform_.store = &memoryStore_;
    if (!platform_.audio) platform_.audio = &nullAudio_;
    if (!platform_.haptics) platform_.haptics = &nullHaptics_;
    if (!platform_.clock) platform_.clock = &defaultClock_;
    // Must follow the store fallback above, as it dereferences the store pointer.
    prefs_ = std::make_unique<PlayerPrefs>(*platform_.store, log);
    random.Seed(platform_.seed);
    // Derived from the same seed so that a run can be repeated in full, yet different from the
    // game's, so drawing effects does not disturb the game's sequence. The product wraps as
    // unsigned arithmetic; seed 0 gives 7.
    fxRandom.Seed(platform_.seed * 0x9E3779B97F4A7C15ull + 7);
}

Context::~Context() {
    // A context that goes away runs no more game code: no OnDestroy, no writes.
    tearingDown_ = true;
    tweens.KillAll();
    // Emptied in the body rather than left to member destruction, so that the objects go while
    // every member of the context still exists.
    roots_.clear();
}

// ---------------------------------------------------------------- objects

GameObject* Context::CreateObject(const std::string& name, GameObject* parent) {
    // The parent, or the root list, takes ownership; the returned pointer is a plain view that
    // dangles once DestroyNow has removed the object.
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return raw;
}

GameObject* Context::Instantiate(const std::function<GameObject*(Context&, GameObject*)>& build, GameObject* parent) {
    // Builds may nest: the depth counter makes behaviours attached by an inner build wait for the
    // outermost one.
    BeginBuild();
    GameObject* obj = build(*this, parent);
    EndBuild();
    return obj;
}

// During a build the behaviour is only queued. Otherwise it wakes at once through its object's
// whole tree, which is harmless for those already awake because Wake checks their flags. On an
// inactive object nothing happens until OnActivated.
void Context::OnAttach(Behaviour* b) {
    behaviours_.push_back(b);
    if (buildDepth_ > 0) {
        toWake_.push_back(b);
        return;
    }
    if (b->gameObject()->activeInHierarchy()) WakeTree(b->gameObject());
}

void Context::Wake(Behaviour* b) {
    // Awake once, then OnEnable unless Awake switched the object or the behaviour off.
    if (!b->awoken_) {
        // Set before the call, so that an Awake which leads back here, for instance by activating
        // its own object, does not run twice.
        b->awoken_ = true;
        b->Awake();
    }
    // Tested after Awake because Awake may have changed these states. The enabledCalled_ flag
    // pairs each OnEnable with one OnDisable, which OnDeactivated or DestroyNow sends later.
    if (b->enabled_ && !b->enabledCalled_ && b->gameObject()->activeInHierarchy()) {
        b->enabledCalled_ = true;
        b->OnEnable();
    }
}

void Context::WakeTree(GameObject* obj) {
    // Awake and OnEnable for every behaviour of the active part of the tree.
    if (!obj->activeInHierarchy()) return;
    // Indexes with the size read anew, not iterators, as an Awake or OnEnable may add components
    // or children and make the vector reallocate.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Behaviour* b = obj->components_[i]->AsBehaviour();
        if (b) Wake(b);
    }
    for (size_t i = 0; i < obj->children_.size(); ++i) WakeTree(obj->children_[i].get());
}

void Context::EndBuild() {
    // With two builds open the inner call lowers the depth from 2 to 1 and returns; the outer one
    // reaches 0 and wakes everything queued by both.
    if (--buildDepth_ > 0) return;
    // Every object of the build has been made; now wake them in attach order.
    std::vector<Behaviour*> list;
    // The queue is taken away before waking, so an Awake that instantiates something fills and
    // drains a fresh queue instead of changing the one being walked.
    list.swap(toWake_);
    for (Behaviour* b : list) {
        GameObject* o = b->gameObject();
        // Objects switched off or destroyed since they were queued are passed over; an inactive
        // one wakes when it is activated.
        if (!o->pendingDestroy_ && o->activeInHierarchy()) Wake(b);
    }
}

void Context::OnActivated(GameObject* obj) {
    if (buildDepth_ > 0) {
        // A behaviour can be queued twice, by its attachment and by this activation. The flags in
        // Wake make the second entry do nothing.
        ForEachIn(obj, [this](GameObject* o) {
            for (auto& c : o->components_)
                if (Behaviour* b = c->AsBehaviour()) toWake_.push_back(b);
        });
        return;
    }
    WakeTree(obj);
}

void Context::OnDeactivated(GameObject* obj) {
    ForEachIn(obj, [this](GameObject* o) {
        for (auto& c : o->components_) {
            Behaviour* b = c->AsBehaviour();
            if (b && b->enabledCalled_) {
                // Cleared before the call so OnDisable is not repeated if it leads back here. The
                // awoken_ flag stays set, so a later activation brings OnEnable without a second
                // Awake.
                b->enabledCalled_ = false;
                b->OnDisable();
            }
        }
        // Told for objects without behaviours as well, and after the object's own OnDisable calls,
        // so work they schedule on it is already there.
        scheduler.OnObjectDeactivated(o);
    });
}

void Context::Destroy(GameObject* obj) {
    if (!obj || obj->pendingDestroy_) return;
    // The whole subtree is marked at once, so lookups, updates and hit tests skip the children too
    // for the rest of the frame. The memory stays valid until EndOfFrame, and a second call
    // returns early.
    ForEachIn(obj, [](GameObject* o) { o->pendingDestroy_ = true; });
    destroyPending_ = true;
}

void Context::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    while (obj->parent()) obj = obj->parent();
    // The mark goes on the root because a scene change looks at roots alone, so keeping a child
    // keeps its whole tree.
    obj->dontDestroyOnLoad = true;
}

void Context::ForEachIn(GameObject* obj, const std::function<void(GameObject*)>& fn) const {
    fn(obj);
    // Parent first, then children in order. The size is read anew at each turn, so children that
    // the callback appends are visited too, but the callback must not remove objects.
    for (size_t i = 0; i < obj->children_.size(); ++i) ForEachIn(obj->children_[i].get(), fn);
}

void Context::ForEachObject(const std::function<void(GameObject*)>& fn) const {
    for (size_t i = 0; i < roots_.size(); ++i) ForEachIn(roots_[i].get(), fn);
}

GameObject* Context::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* o) {
        // The walk has no early exit; the test on found is what keeps the first match in scene
        // order.
        if (!found && o->tag == tag && o->activeInHierarchy() && !o->pendingDestroy_) found = o;
    });
    return found;
}

std::vector<GameObject*> Context::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject* o) {
        if (o->tag == tag && o->activeInHierarchy() && !o->pendingDestroy_) out.push_back(o);
    });
    return out;
}

GameObject* Context::FindByName(const std::string& name, bool includeInactive) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject* o) {
        if (!found && o->name == name && !o->pendingDestroy_ && (includeInactive || o->activeInHierarchy())) found = o;
    });
    return found;
}

// Takes the tree apart in a fixed order: callbacks, parent before child, then the scheduler, then
// the behaviour lists, and last the memory. OnDisable goes to those enabled and OnDestroy to those
// that woke, so a behaviour never woken hears neither.
void Context::DestroyNow(GameObject* obj) {
    std::unordered_set<Behaviour*> dying;
    ForEachIn(obj, [&](GameObject* o) {
        for (auto& c : o->components_) {
            Behaviour* b = c->AsBehaviour();
            if (!b) continue;
            dying.insert(b);
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                b->OnDisable();
            }
            if (b->awoken_) b->OnDestroy();
        }
    });
    // After every OnDestroy of the tree, so nothing one of them scheduled on
    // the tree outlives it.
    ForEachIn(obj, [&](GameObject* o) { scheduler.OnObjectDestroyed(o); });
    // Slots are nulled rather than erased, which is why the frame loops test for null; EndOfFrame
    // squeezes the gaps out in one pass.
    for (auto& b : behaviours_)
        if (b && dying.count(b)) b = nullptr;
    for (auto& b : toWake_)
        if (b && dying.count(b)) b = nullptr;
    toWake_.erase(std::remove(toWake_.begin(), toWake_.end(), nullptr), toWake_.end());
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == obj) {
            // Erasing the owning pointer frees the object and all its descendants, so obj must not
            // be touched afterwards. The iterator is invalid too, hence the break.
            list.erase(it);
            break;
        }
}

// ---------------------------------------------------------------- scenes

void Context::RegisterScene(const std::string& name, std::function<void(Context&)> build) {
    // Registering a name again replaces the earlier build function.
    scenes_[name] = std::move(build);
}

// Just a request: the last call in a frame wins, and an empty name counts as no request.
void Context::LoadScene(const std::string& name) { sceneToLoad_ = name; }

// ---------------------------------------------------------------- frames

void Context::RunStarts() {
    // The size is read at each turn, so a behaviour attached by a Start is itself started in this
    // same pass. One that is inactive now is skipped and tried again next frame.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->started_ || !b->awoken_ || !b->isActiveAndEnabled() || b->gameObject()->pendingDestroy_) continue;
        b->started_ = true;
        b->Start();
    }
}

void Context::Frame(double realDt) {
    if (realDt < 0) realDt = 0;
    // Copied once so the scale holds for the whole frame. At scale 0.5 a real step of 0.016 s adds
    // 0.008 to time and 0.016 to realtime; while hidden, realtime alone advances.
    time_.timeScale = hidden_ ? 0 : pendingTimeScale_;
    time_.unscaledDeltaTime = realDt;
    time_.deltaTime = realDt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realtime += realDt;
    ++time_.frameCount;
    // Comes before any game code of the frame, so work scheduled from a Start or a click is
    // measured against the new times.
    scheduler.SetClocks(time_.time, time_.realtime);

    RunStarts();
    DispatchPointer();

    fixedAccum_ += time_.deltaTime;
    // Runs as many whole steps as the scaled time covers and carries the rest over. From zero, a
    // delta of 0.05 gives two steps of 0.02 and leaves 0.01. At time scale 0 nothing is added.
    while (fixedAccum_ >= time_.fixedDeltaTime - kFixedEps) {
        fixedAccum_ -= time_.fixedDeltaTime;
        size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->isActiveAndEnabled() && !b->gameObject()->pendingDestroy_) b->FixedUpdate();
        }
    }
    // The tolerance lets a step run slightly early, which can leave a tiny negative remainder; it
    // is dropped here.
    if (fixedAccum_ < 0) fixedAccum_ = 0;

    // The count is fixed beforehand because behaviours attached during the loop have not started
    // and would be skipped anyway. The list can grow here but shrinks only in EndOfFrame, so the
    // indexes stay valid.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled() && !b->gameObject()->pendingDestroy_) b->Update();
    }

    // Scheduled work, tweens and then particles and trails follow Update, so trails record where
    // the objects ended up this frame. Tweens receive both deltas, scaled and real.
    scheduler.Tick(time_.time, time_.realtime);
    tweens.Tick(time_.deltaTime, realDt);
    SimulateParts(time_.deltaTime);
    EndOfFrame();
}

void Context::DispatchPointer() {
    // Press is handled before release, so a tap that goes down and up within one frame still
    // clicks.
    if (input.down) {
        pressedButton_.reset();
        // Climbs from the hit element to the nearest ancestor with a button, so touching a label
        // or icon inside a button presses that button. The interactable flag is not tested until
        // release.
        for (GameObject* o = UIElementAt(input.position); o; o = o->parent()) {
            if (auto* b = o->GetComponent<Button>()) {
                // Held as a handle since the object may be destroyed in the frames between press
                // and release.
                pressedButton_ = Handle<GameObject>(o);
                b->pressed = true;
                break;
            }
        }
    }
    if (input.up) {
        GameObject* pressed = pressedButton_.get();
        pressedButton_.reset();
        if (!pressed) return;
        if (auto* b = pressed->GetComponent<Button>()) b->pressed = false;
        // The release is hit tested afresh: it clicks when the pressed object is the element under
        // the pointer or one of its ancestors. Sliding off before letting go therefore cancels.
        for (GameObject* o = UIElementAt(input.position); o; o = o->parent()) {
            if (o == pressed) {
                auto* b = o->GetComponent<Button>();
                if (b && b->interactable && o->activeInHierarchy()) b->Click();
                break;
            }
        }
    }
}

void Context::SimulateParts(double dt) {
    for (size_t i = 0; i < roots_.size(); ++i) SimulateTree(roots_[i].get(), static_cast<float>(dt));
}

void Context::SimulateTree(GameObject* o, float dt) {
    // Scene order, depth first; an inactive object's whole tree is inactive.
    if (!o->activeSelf_) return;
    // Spares objects without such parts the dynamic casts.
    if (o->hasParts_) {
        for (auto& c : o->components_) {
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
                ps->Simulate(dt);
            } else if (auto* tr = dynamic_cast<TrailRenderer*>(c.get())) {
                if (!tr->enabled) continue;
                Vec2 head = o->position().xy();
                if (tr->emitting) {
                    // A new point needs more than 0.02 units of movement, so an object at rest
                    // does not pile up points. Birth is stamped in game time, so a pause also
                    // stops the trail from ageing.
                    if (tr->points.empty() ||
                        std::hypot(tr->points.back().pos.x - head.x, tr->points.back().pos.y - head.y) > 0.02f)
                        tr->points.push_back({head, time_.time});
                }
                // Points are stored in order of birth, so the expired ones form a prefix that can
                // be cut in one erase. With a life of 0.2 s at game time 5.0, those born before
                // 4.8 go, even when the trail no longer emits.
                size_t k = 0;
                while (k < tr->points.size() && tr->points[k].born < time_.time - tr->time) ++k;
                if (k) tr->points.erase(tr->points.begin(), tr->points.begin() + static_cast<long>(k));
            }
        }
    }
    for (size_t i = 0; i < o->children_.size(); ++i) SimulateTree(o->children_[i].get(), dt);
}

// Destroys first, then changes scene, then compacts the behaviour list and flushes the
// preferences, so what OnDestroy or the new scene writes is included in that flush.
void Context::EndOfFrame() {
    if (destroyPending_) {
        // Cleared before the callbacks run, so a Destroy made from an OnDestroy raises it again
        // and is handled at the end of the next frame.
        destroyPending_ = false;
        std::vector<GameObject*> tops;
        ForEachObject([&](GameObject* o) {
            // Just the topmost marked objects are collected: destroying one frees its descendants,
            // and a listed child would then be a dangling pointer.
            if (o->pendingDestroy_ && (!o->parent_ || !o->parent_->pendingDestroy_)) tops.push_back(o);
        });
        for (GameObject* o : tops) DestroyNow(o);
    }
    if (!sceneToLoad_.empty()) {
        std::string name;
        // Taken out before anything runs, so a LoadScene made while this scene is being built is
        // kept for the next frame.
        name.swap(sceneToLoad_);
        // Gathered into a separate list because DestroyNow erases from roots_, which would upset a
        // loop over it.
        std::vector<GameObject*> dying;
        for (auto& r : roots_)
            if (!r->dontDestroyOnLoad) dying.push_back(r.get());
        for (GameObject* o : dying) DestroyNow(o);
        // Name and surround are set before the build, so the new scene's code sees its own name
        // and can choose its own surround. For an unknown name the old scene is already gone and
        // only a warning follows.
        activeScene_ = name;
        surround = {};
        auto it = scenes_.find(name);
        if (it != scenes_.end()) {
            BeginBuild();
            it->second(*this);
            EndBuild();
        } else {
            log.Warn("no scene named " + name);
        }
    }
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    prefs_->Flush();
}

// ---------------------------------------------------------------- coordinates

Vec2 Context::ScreenToDesign(Vec2 s) const {
    // The smaller ratio makes the whole design screen fit, and the spare space is split evenly on
    // both sides. With k = 0.5 and a left bar of 100 pixels, screen x 400 becomes (400 - 100) /
    // 0.5 = 600.
    float k = std::min(screenW_ / DrawList::kDesignWidth, screenH_ / DrawList::kDesignHeight);
    // A window with no width or height would lead to a division by zero, so the origin is
    // returned.
    if (k <= 0) return {};
    float ox = (screenW_ - DrawList::kDesignWidth * k) / 2, oy = (screenH_ - DrawList::kDesignHeight * k) / 2;
    return {(s.x - ox) / k, (s.y - oy) / k};
}

Vec2 Context::DesignToScreen(Vec2 d) const {
    float k = std::min(screenW_ / DrawList::kDesignWidth, screenH_ / DrawList::kDesignHeight);
    float ox = (screenW_ - DrawList::kDesignWidth * k) / 2, oy = (screenH_ - DrawList::kDesignHeight * k) / 2;
    return {d.x * k + ox, d.y * k + oy};
}

Vec2 Context::DesignToWorld(Vec2 d) const {
    // Measured from the design centre, where the camera looks, with y turned over because design y
    // runs down. At 192 pixels per unit, a point 192 pixels above the centre lies one unit above
    // the camera.
    float ppu = camera.PixelsPerUnit();
    return {camera.position.x + (d.x - DrawList::kDesignWidth / 2) / ppu,
            camera.position.y + (DrawList::kDesignHeight / 2 - d.y) / ppu};
}

Vec2 Context::WorldToDesign(Vec2 w) const {
    float ppu = camera.PixelsPerUnit();
    return {(w.x - camera.position.x) * ppu + DrawList::kDesignWidth / 2,
            DrawList::kDesignHeight / 2 - (w.y - camera.position.y) * ppu};
}

const Canvas* Context::CanvasOf(const GameObject* obj) {
    // Starts at the object itself, so a canvas is its own canvas. Null means the object belongs to
    // the world, which is how drawing and raycasts tell the two apart.
    for (const GameObject* o = obj; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Vec2 Context::ObjectScreenPosition(const GameObject* obj) const {
    Vec2 p = obj->position().xy();
    // Positions under a canvas are already in design pixels from the centre, so the camera plays
    // no part for them.
    Vec2 design = CanvasOf(obj) ? CanvasToDesign(p) : WorldToDesign(p);
    return DesignToScreen(design);
}

// ---------------------------------------------------------------- hits

GameObject* Context::RaycastPoint(Vec2 world) const {
    GameObject* best = nullptr;
    int bestLayer = 0, bestOrder = 0;
    ForEachObject([&](GameObject* o) {
        if (!o->activeInHierarchy() || o->pendingDestroy_) return;
        auto* col = o->GetComponent<BoxCollider2D>();
        if (!col || !col->enabled || CanvasOf(o) || !col->Contains(world)) return;
        // A collider without a sprite counts as layer 0, order 0, so a sprite on a higher layer
        // wins over it wherever it stands in the scene.
        int layer = 0, order = 0;
        if (auto* sr = o->GetComponent<SpriteRenderer>()) {
            layer = static_cast<int>(sr->layer);
            order = sr->sortingOrder;
        }
        // Later in scene order wins ties, as it draws later.
        if (!best || layer > bestLayer || (layer == bestLayer && order >= bestOrder)) {
            best = o;
            bestLayer = layer;
            bestOrder = order;
        }
    });
    return best;
}

GameObject* Context::UIElementAt(Vec2 screen) const {
    Vec2 c = DesignToCanvas(ScreenToDesign(screen));
    std::vector<std::pair<int, GameObject*>> canvases;
    for (auto& r : roots_)
        if (auto* cv = r->GetComponent<Canvas>()) canvases.push_back({cv->sortingOrder, r.get()});
    // Ascending and stable, so canvases of equal order keep their root order, as in BuildDrawList.
    // Each later hit overwrites top, which leaves the element drawn last.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    GameObject* top = nullptr;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        // Testing the object's own flag is enough, since the walk never goes below an inactive
        // parent.
        if (!o->activeSelf() || o->pendingDestroy_) return;
        auto* rt = o->GetComponent<RectTransform>();
        if (rt) {
            auto* img = o->GetComponent<Image>();
            auto* txt = o->GetComponent<Text>();
            bool target = (img && img->enabled && img->raycastTarget) || (txt && txt->enabled && txt->raycastTarget);
            if (target) {
                Vec3 p = o->position(), s = o->lossyScale();
                // Absolute values keep the half extents positive when a negative scale mirrors the
                // element.
                float hw = std::fabs(rt->size.x * s.x) / 2, hh = std::fabs(rt->size.y * s.y) / 2;
                if (c.x >= p.x - hw && c.x <= p.x + hw && c.y >= p.y - hh && c.y <= p.y + hh) top = o;
            }
        }
        // Children are tried even when the parent is no target or was missed, as they may lie
        // outside its box.
        for (auto& ch : o->children()) walk(ch.get());
    };
    for (auto& [order, root] : canvases) walk(root);
    return top;
}

bool Context::IsPointerOverUI(Vec2 screen) const { return UIElementAt(screen) != nullptr; }

// ---------------------------------------------------------------- drawing

void Context::BuildSurround(DrawList& out) const {
    out.surround.clear();
    const float W = DrawList::kDesignWidth, H = DrawList::kDesignHeight;
    const float k = std::min(screenW_ / W, screenH_ / H);
    if (!(k > 0)) return;
    // The window in design pixels; bars thinner than half a pixel are none.
    const float ox = (screenW_ - W * k) / 2 / k, oy = (screenH_ - H * k) / 2 / k;
    if (ox * k < 0.5f && oy * k < 0.5f) return;
    // Each piece reaches 2 px under the design screen, which is drawn over it,
    // so no seam shows between them.
    constexpr float kOverlap = 2;
    // A plain fill takes precedence over the pictures and needs one rectangle behind everything.
    if (surround.fill.a > 0) {
        out.surround.push_back(DrawItem::Rect(W / 2, H / 2, W + 2 * ox, H + 2 * oy, surround.fill));
        return;
    }
    if (oy * k >= 0.5f) {
        const float h = oy + kOverlap;
        // The top piece runs from the window's edge to 2 pixels inside the design screen: with oy
        // = 100 it is 102 high and centred at -49, so it spans -100 to 2.
        if (!surround.top.empty()) out.surround.push_back(DrawItem::Sprite(surround.top, W / 2, -oy + h / 2, W + 2 * ox, h));
        if (!surround.bottom.empty())
            out.surround.push_back(DrawItem::Sprite(surround.bottom, W / 2, H + oy - h / 2, W + 2 * ox, h));
    }
    if (ox * k >= 0.5f && !surround.sides.empty()) {
        // Lays copies outward from the left edge until one passes the window's edge. With ox of
        // 1.5 W the right edges fall at 0 and -W, so two copies are placed; the next, at -2 W,
        // would be out of sight. The loop below mirrors this on the right.
        for (float x = -W / 2; x + W / 2 > -ox; x -= W)
            out.surround.push_back(DrawItem::Sprite(surround.sides, x, H / 2, W + 2 * kOverlap, H));
        for (float x = W * 1.5f; x - W / 2 < W + ox; x += W)
            out.surround.push_back(DrawItem::Sprite(surround.sides, x, H / 2, W + 2 * kOverlap, H));
    }
}

// The surroundings go with what covers the whole design screen: a picture
// there (the scene's background) tints them as it is tinted, and a plain
// shade there (a popup's backdrop, a fade) covers them too, so a window of
// another shape than the phone's darkens as a whole, never around a dark
// column.
void Context::ShadeSurround(DrawList& out) const {
    if (out.surround.empty()) return;
    const float W = DrawList::kDesignWidth, H = DrawList::kDesignHeight;
    const float k = std::min(screenW_ / W, screenH_ / H);
    const float ox = (screenW_ - W * k) / 2 / k, oy = (screenH_ - H * k) / 2 / k;
    constexpr float kEdge = 0.5f;
    auto coversScreen = [&](const DrawItem& it) {
        // Partly filled, rotated or fully transparent items do not count as covering. Half a pixel
        // of slack absorbs rounding at the edges.
        return it.rotation == 0 && it.fill >= 1 && it.color.a > 0 && it.x - it.w / 2 <= kEdge &&
               it.x + it.w / 2 >= W - kEdge && it.y - it.h / 2 <= kEdge && it.y + it.h / 2 >= H - kEdge;
    };
    // Taken before any shade is appended, so a tint reaches the surround pieces and not the shades
    // stacked on them.
    const size_t pieces = out.surround.size();
    bool tinted = false;
    for (const DrawItem& it : out.items) {
        if (!coversScreen(it)) continue;
        // The first covering picture in drawing order is taken as the background; later ones tint
        // nothing.
        if (it.kind == DrawItem::Kind::Sprite && !tinted) {
            tinted = true;
            for (size_t i = 0; i < pieces; ++i) {
                Color& c = out.surround[i].color;
                c.r *= it.color.r, c.g *= it.color.g, c.b *= it.color.b;
            }
        } else if (it.kind == DrawItem::Kind::Rect && it.radius <= 0) {
            // Each shade is appended in drawing order with its own alpha, so two stacked backdrops
            // darken the bars as often as they darken the screen.
            out.surround.push_back(DrawItem::Rect(W / 2, H / 2, W + 2 * ox, H + 2 * oy, it.color));
        }
    }
}

void Context::BuildDrawList(DrawList& out) const {
    out.items.clear();
    out.clear = clearColor;
    BuildSurround(out);
    const float ppu = camera.PixelsPerUnit();
    struct Entry {
        int layer, order;
        size_t seq;
        DrawItem item;
    };
    std::vector<Entry> world;
    size_t seq = 0;
    std::vector<GameObject*> canvases;
    ForEachObject([&](GameObject* o) {
        ++seq;
        if (!o->activeInHierarchy()) return;
        // Root canvases are set aside for the interface pass. The next line keeps whatever lies
        // under a canvas out of the world list, so nothing is drawn twice.
        if (o->GetComponent<Canvas>() && !o->parent()) canvases.push_back(o);
        if (CanvasOf(o)) return;
        Vec3 pos = o->position();
        Vec3 sc = o->lossyScale();
        for (auto& c : o->components()) {
            Component* comp = c.get();
            if (auto* sr = dynamic_cast<SpriteRenderer*>(comp)) {
                if (!sr->enabled || sr->sprite.empty() || sr->color.a <= 0) continue;
                DrawItem d;
                d.kind = DrawItem::Kind::Sprite;
                d.sprite = sr->sprite;
                d.color = sr->color;
                Vec2 dp = WorldToDesign(pos.xy());
                d.x = dp.x;
                d.y = dp.y;
                d.w = sr->size.x * std::fabs(sc.x) * ppu;
                d.h = sr->size.y * std::fabs(sc.y) * ppu;
                // The sign changes because y points up in the world and down in design pixels.
                d.rotation = -o->transform.localRotation;
                world.push_back({static_cast<int>(sr->layer), sr->sortingOrder, seq, std::move(d)});
            } else if (auto* tr = dynamic_cast<TextRenderer*>(comp)) {
                if (!tr->enabled || tr->text.empty() || tr->color.a <= 0) continue;
                DrawItem d;
                d.kind = DrawItem::Kind::Text;
                d.text = tr->text;
                d.color = tr->color;
                d.outline = tr->outline;
                d.bold = tr->bold;
                d.align = tr->align;
                Vec2 dp = WorldToDesign({pos.x + tr->offset.x * sc.x, pos.y + tr->offset.y * sc.y});
                d.x = dp.x;
                d.y = dp.y;
                d.fontSize = tr->fontSize * std::fabs(sc.y) * ppu;
                // With a font size of 0.5 at scale 1 and 192 pixels per unit, the letters are 96
                // pixels, the default box 384 wide and 134.4 high.
                d.w = tr->boxWidth > 0 ? tr->boxWidth * std::fabs(sc.x) * ppu : d.fontSize * 4;
                d.h = d.fontSize * 1.4f;
                world.push_back({static_cast<int>(tr->layer), tr->sortingOrder, seq, std::move(d)});
            } else if (auto* trail = dynamic_cast<TrailRenderer*>(comp)) {
                // A single point has no length to draw.
                if (!trail->enabled || trail->points.size() < 2) continue;
                DrawItem d;
                d.kind = DrawItem::Kind::Trail;
                d.sprite = trail->sprite;
                d.color = trail->color;
                for (auto& p : trail->points) {
                    d.points.push_back(WorldToDesign(p.pos));
                    // Runs from 0 at birth to 1 at the end of life, and the width shrinks with it.
                    // For a width of 0.5 and a life of 0.2 s, a point 0.05 s old has age 0.25 and
                    // is 0.375 units wide. The lower bound avoids dividing by zero.
                    float age = static_cast<float>((time_.time - p.born) / std::max(0.001f, trail->time));
                    d.widths.push_back(trail->width * ppu * std::max(0.0f, 1 - age));
                }
                world.push_back({static_cast<int>(trail->layer), trail->sortingOrder, seq, std::move(d)});
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
                for (auto& p : ps->particles) {
                    // The share of life used up, which blends colour and size from start to end. A
                    // particle without a lifetime takes the end look at once.
                    float k = p.life > 0 ? p.age / p.life : 1;
                    DrawItem d;
                    d.kind = DrawItem::Kind::Sprite;
                    d.sprite = ps->sprite;
                    d.color = Lerp(ps->startColor, ps->endColor, k);
                    Vec2 dp = WorldToDesign(p.pos);
                    d.x = dp.x;
                    d.y = dp.y;
                    d.w = d.h = Lerp(ps->startSize, ps->endSize, k) * std::fabs(sc.x) * ppu;
                    d.rotation = p.rot;
                    world.push_back({static_cast<int>(ps->layer), ps->sortingOrder, seq, std::move(d)});
                }
            }
        }
    });
    // Layer first, then order within the layer. Stability keeps scene order for ties, the same
    // rule by which RaycastPoint picks its winner.
    std::stable_sort(world.begin(), world.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.order < b.order;
    });
    out.items.reserve(world.size() + 64);
    // Sky is the highest layer, so after sorting its entries form the tail of the list. They stay
    // in world from this index on and are drawn between the canvases; with no sky the index equals
    // the size and the tail is empty.
    size_t skyFrom = world.size();
    for (size_t k = 0; k < world.size(); ++k) {
        if (world[k].layer == static_cast<int>(SortingLayer::Sky)) {
            skyFrom = k;
            break;
        }
        out.items.push_back(std::move(world[k].item));
    }

    std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    // `fade`: the alpha that locked buttons above this object put on it.
    std::function<void(GameObject*, float)> walk = [&](GameObject* o, float fade) {
        if (!o->activeSelf()) return;
        // Passed by value, so a locked button dims its own subtree and not its siblings. Nested
        // locks multiply: 0.5 inside 0.5 gives 0.25.
        if (auto* b = o->GetComponent<Button>(); b && !b->interactable) fade *= b->lockedAlpha;
        if (auto* rt = o->GetComponent<RectTransform>()) {
            Vec3 p = o->position(), s = o->lossyScale();
            Vec2 dp = CanvasToDesign(p.xy());
            if (auto* img = o->GetComponent<Image>(); img && img->enabled && img->color.a > 0) {
                DrawItem d;
                // An image without a sprite name becomes a plain coloured rectangle. Sizes need no
                // pixels-per-unit factor, as canvas units are design pixels.
                d.kind = img->sprite.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
                d.sprite = img->sprite;
                d.color = img->color;
                d.color.a *= fade;
                d.x = dp.x;
                d.y = dp.y;
                d.w = rt->size.x * std::fabs(s.x);
                d.h = rt->size.y * std::fabs(s.y);
                d.fill = img->fillAmount;
                d.radius = img->cornerRadius * std::fabs(s.x);
                d.rotation = -o->transform.localRotation;
                out.items.push_back(std::move(d));
            }
            // Added after the image of the same object, so the text lies on top of it.
            if (auto* t = o->GetComponent<Text>(); t && t->enabled && !t->text.empty() && t->color.a > 0) {
                DrawItem d;
                d.kind = DrawItem::Kind::Text;
                d.text = t->text;
                d.font = t->font;
                d.color = t->color;
                d.color.a *= fade;
                d.outline = t->outline;
                d.outline.a *= fade;
                d.bold = t->bold;
                d.align = t->align;
                d.fontSize = t->fontSize * std::fabs(s.y);
                d.x = dp.x;
                d.y = dp.y;
                d.w = rt->size.x * std::fabs(s.x);
                d.h = rt->size.y * std::fabs(s.y);
                out.items.push_back(std::move(d));
            }
        }
        for (auto& ch : o->children()) walk(ch.get(), fade);
    };
    bool skyDrawn = false;
    auto drawSky = [&] {
        // The items are moved out, so this may run just once; skyDrawn guards it.
        for (size_t k = skyFrom; k < world.size(); ++k) out.items.push_back(std::move(world[k].item));
        skyDrawn = true;
    };
    for (GameObject* c : canvases) {
        // The sky goes in just before the first canvas above order 0. With orders 0, 0 and 10 it
        // follows the second canvas.
        if (!skyDrawn && c->GetComponent<Canvas>()->sortingOrder > 0) drawSky();
        walk(c, 1);
    }
    // Without any canvas above order 0 the sky ends up on top of the interface.
    if (!skyDrawn) drawSky();
    // Has to come last, since it reads the finished item list.
    ShadeSurround(out);
}

// ---------------------------------------------------------------- effects

void Context::Record(const std::string& line) {
    events_.push_back({line});
    // Keeps counting when old lines are dropped: after 5000 events the last 4096 are held, and the
    // total minus the queue's size tells that 904 are gone.
    ++eventsTotal_;
    if (events_.size() > kMaxEvents) events_.pop_front();
}

void Context::PlaySound(const std::string& clip, float volume) {
    Record("sound " + clip);
    platform_.audio->PlayOnce(clip, volume);
}
void Context::PlayMusic(const std::string& clip, bool loop) {
    Record("music " + clip);
    music_.clip = clip;
    music_.playing = true;
    platform_.audio->PlayMusic(clip, loop);
}
void Context::StopMusic() {
    Record("music stop");
    // The clip name is kept, so music() still tells which track was last asked for.
    music_.playing = false;
    platform_.audio->StopMusic();
}
void Context::SetMusicMuted(bool muted) {
    Record(muted ? "music mute" : "music unmute");
    // Kept apart from playing, so muting does not change whether a track counts as playing.
    music_.muted = muted;
    platform_.audio->SetMusicMuted(muted);
}
void Context::Haptic(int pattern, HapticKind kind) {
    Record("vibrate " + std::to_string(pattern));
    // The pattern number appears just in the log; the platform is given the kind.
    platform_.haptics->Play(kind);
}
void Context::RequestQuit() {
    // Repeated requests are recorded once.
    if (quitRequested_) return;
    quitRequested_ = true;
    Record("app quit");
}
void Context::OpenLink(const std::string& url) {
    Record("link " + url);
    // The request is logged even when the platform offers no way to open links.
    if (platform_.links) platform_.links->Open(url);
}
// Uses the sum of real deltas, so neither the time scale nor hiding the app holds back the value
// given to the clock.
LocalDateTime Context::Now() const { return platform_.clock->Now(time_.realtime); }

}  // namespace cb
