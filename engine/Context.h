#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/DrawList.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace cb {

// What a platform lends a running game. The platform owns these and keeps
// them alive longer than the context.
struct PlatformServices {
    PrefsStore* store = nullptr;
    AudioOut* audio = nullptr;
    Haptics* haptics = nullptr;
    Clock* clock = nullptr;
    ExternalLinks* links = nullptr;
    const Resources* resources = nullptr;
    int screenWidth = 1080, screenHeight = 1920;
    std::string systemLanguage = "English";
    uint64_t seed = 1;
    // The page a player is sent to to rate the game; empty: the build has none.
    std::string reviewLink;
    // The store's page of the maker's other game, opened by the download
    // button of its popup; set by the build, never from stored or outside
    // input. Empty: that popup never opens.
    std::string downloadLink;
    // The store's page that lists the maker's games, opened from the
    // settings; set by the build, never from stored or outside input. Empty:
    // the settings show no button for it.
    std::string moreGamesLink;
};

// The orthographic camera: the world point at the screen centre and the
// half-height of the view in world units (5 units: 192 design pixels a unit).
struct Camera {
    Vec2 position{0, 0};
    float orthoSize = 5;
    float PixelsPerUnit() const { return DrawList::kDesignHeight / (2 * orthoSize); }
};

struct TimeState {
    double time = 0;           // game time: sum of scaled deltas
    double realtime = 0;       // sum of real deltas
    double deltaTime = 0;      // scaled delta of this frame
    double unscaledDeltaTime = 0;
    double timeScale = 1;      // in force this frame
    double fixedDeltaTime = 0.02;
    uint64_t frameCount = 0;
};

// An outside effect the game asked for, as the headless driver prints it.
struct RecordedEvent {
    std::string line;  // "sound drop", "vibrate 7", "event NAME|PARAM|VALUE", ...
};

// Everything of one running game: scene tree, clocks, scheduler, tweens,
// preferences, random source, input and every value shared across a scene.
class Context {
public:
    explicit Context(const PlatformServices& platform);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // --- frames
    // Runs one frame of `realDt` seconds. The platform fills `input` first.
    void Frame(double realDt);
    InputState input;
    const TimeState& time() const { return time_; }
    // Takes effect from the next frame.
    void SetTimeScale(double s) { pendingTimeScale_ = s; }
    double timeScale() const { return pendingTimeScale_; }
    // The app is hidden (its window minimised, its page in the background):
    // no game time passes, whatever time scale the game sets each frame,
    // until it shows again; the game's own time scale then holds again.
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool hidden() const { return hidden_; }

    // --- objects
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Builds an object tree with `build` and wakes its behaviours together.
    GameObject* Instantiate(const std::function<GameObject*(Context&, GameObject* parent)>& build,
                            GameObject* parent = nullptr);
    void Destroy(GameObject* obj);  // at the end of the frame
    void DontDestroyOnLoad(GameObject* obj);
    GameObject* FindWithTag(const std::string& tag) const;  // first active, scene order
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    GameObject* FindByName(const std::string& name, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject([&](GameObject* o) {
            if (found || (!includeInactive && !o->activeInHierarchy())) return;
            found = o->GetComponent<T>();
        });
        return found;
    }
    void ForEachObject(const std::function<void(GameObject*)>& fn) const;  // scene order, depth first
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    size_t LiveObjects() const { return registry_.LiveCount(); }

    // --- scenes
    void RegisterScene(const std::string& name, std::function<void(Context&)> build);
    void LoadScene(const std::string& name);  // at the end of the frame
    const std::string& ActiveScene() const { return activeScene_; }

    // --- hits
    // The topmost active object with an enabled collider under a world point.
    GameObject* RaycastPoint(Vec2 world) const;
    // Whether an active interface element that takes touches lies under a screen point.
    bool IsPointerOverUI(Vec2 screen) const;
    GameObject* UIElementAt(Vec2 screen) const;  // the topmost such element

    // --- coordinates
    Camera camera;
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void SetScreenSize(int w, int h) { screenW_ = w; screenH_ = h; }
    Vec2 ScreenToDesign(Vec2 screen) const;
    Vec2 DesignToScreen(Vec2 design) const;
    Vec2 DesignToWorld(Vec2 design) const;
    Vec2 WorldToDesign(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const { return DesignToWorld(ScreenToDesign(screen)); }
    // Canvas coordinates: design pixels from the centre, y up.
    static Vec2 CanvasToDesign(Vec2 c) { return {c.x + DrawList::kDesignWidth / 2, DrawList::kDesignHeight / 2 - c.y}; }
    static Vec2 DesignToCanvas(Vec2 d) { return {d.x - DrawList::kDesignWidth / 2, DrawList::kDesignHeight / 2 - d.y}; }
    // Where an object stands on screen (world objects through the camera, interface ones on their canvas).
    Vec2 ObjectScreenPosition(const GameObject* obj) const;
    static const Canvas* CanvasOf(const GameObject* obj);

    // --- drawing
    void BuildDrawList(DrawList& out) const;
    Color clearColor{0.1f, 0.1f, 0.12f, 1};
    // How a scene fills the window around the design screen: a picture the
    // size of the design screen repeated to the left and right, and pictures
    // stretched over the bars above and below; or, with `fill` not
    // transparent, one plain colour all round. Reset when a scene loads.
    struct Surround {
        std::string sides, top, bottom;
        Color fill{0, 0, 0, 0};
    };
    Surround surround;
    void BuildSurround(DrawList& out) const;
    void ShadeSurround(DrawList& out) const;

    // --- parts
    Scheduler scheduler;
    TweenSystem tweens;
    Log log;
    PlayerPrefs& prefs() { return *prefs_; }
    Random random;         // the game's own chance
    Random fxRandom;       // particles and other looks; never changes the game
    const PlatformServices& platform() const { return platform_; }
    const Resources* resources() const { return platform_.resources; }

    // Outside effects, recorded in order and passed to the platform.
    void PlaySound(const std::string& clip, float volume);
    void PlayMusic(const std::string& clip, bool loop = true);
    void StopMusic();
    void SetMusicMuted(bool muted);
    void Haptic(int pattern, HapticKind kind);
    // Opens an outside page (recorded as "link URL").
    void OpenLink(const std::string& url);
    void Record(const std::string& line);
    // The music source as the game last set it.
    struct MusicNow {
        std::string clip;  // empty: no track asked for yet
        bool playing = false, muted = false;
    };
    const MusicNow& music() const { return music_; }
    // The latest outside effects (at most kMaxEvents) and how many there have been in all.
    const std::deque<RecordedEvent>& events() const { return events_; }
    uint64_t eventsTotal() const { return eventsTotal_; }
    static constexpr size_t kMaxEvents = 4096;
    LocalDateTime Now() const;
    // The player leaves the app: recorded as "app quit"; the front end ends
    // the running game once the frame is over.
    void RequestQuit();
    bool quitRequested() const { return quitRequested_; }

    // Values that the game shares across a scene or a run, one of each type per context.
    template <class T>
    T& Get() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            auto holder = std::make_unique<Holder<T>>();
            T& ref = holder->value;
            services_.emplace(std::type_index(typeid(T)), std::move(holder));
            return ref;
        }
        return static_cast<Holder<T>*>(it->second.get())->value;
    }
    template <class T>
    void Reset() { services_.erase(std::type_index(typeid(T))); }

    // Engine internals.
    ObjectRegistry& registry() { return registry_; }
    const ObjectRegistry& registry() const { return registry_; }
    void OnAttach(Behaviour* b);
    void OnActivated(GameObject* obj);
    void OnDeactivated(GameObject* obj);
    bool tearingDown() const { return tearingDown_; }

private:
    struct HolderBase { virtual ~HolderBase() = default; };
    template <class T>
    struct Holder : HolderBase { T value{}; };

    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void Wake(Behaviour* b);
    void WakeTree(GameObject* obj);
    void RunStarts();
    void DispatchPointer();
    void SimulateParts(double dt);
    void SimulateTree(GameObject* obj, float dt);
    void EndOfFrame();
    void DestroyNow(GameObject* obj);
    void ForEachIn(GameObject* obj, const std::function<void(GameObject*)>& fn) const;

    PlatformServices platform_;
    FixedClock defaultClock_;
    NullAudio nullAudio_;
    NullHaptics nullHaptics_;
    MemoryPrefsStore memoryStore_;
    std::unique_ptr<PlayerPrefs> prefs_;
    ObjectRegistry registry_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;  // attach order; null once gone
    std::vector<Behaviour*> toWake_;
    int buildDepth_ = 0;
    bool destroyPending_ = false;
    std::map<std::string, std::function<void(Context&)>> scenes_;
    std::string activeScene_;
    std::string sceneToLoad_;
    TimeState time_;
    double pendingTimeScale_ = 1;
    bool hidden_ = false;
    double fixedAccum_ = 0;
    int screenW_, screenH_;
    std::deque<RecordedEvent> events_;
    MusicNow music_;
    uint64_t eventsTotal_ = 0;
    std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> services_;
    Handle<GameObject> pressedButton_;
    bool tearingDown_ = false;
    bool quitRequested_ = false;
};

}  // namespace cb
