// What lies under a point: world colliders, interface elements and buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Context.h"

namespace cb {
namespace {

// Each test builds a small scene in a fresh Context and asks what one point hits. World cases go
// through RaycastPoint, in world units; interface cases go through IsPointerOverUI and
// UIElementAt, in screen pixels with y down. The button tests instead run whole frames with
// pointer input and compare the recorded clicks. The larger tests are tables whose cases hold a
// scene-building function, and every case starts from a new Context, so nothing carries over from
// the one before.
constexpr double kFrame = 1.0 / 60;

class HitsTest : public ::testing::Test {
public:
    PlatformServices platform;
    // Declared after platform because its initializer reads platform: members are initialised in
    // order of declaration and destroyed in reverse, so the context goes first.
    std::unique_ptr<Context> ctx = std::make_unique<Context>(platform);

    // Pointers from the helpers below belong to the context of the moment, so fetch them again
    // after a Reset. The default size equals the design size, so there one design pixel is one
    // screen pixel and no bars appear.
    void Reset(int screenW = 1080, int screenH = 1920) {
        ctx = std::make_unique<Context>(platform);
        ctx->SetScreenSize(screenW, screenH);
    }

    // A world box with a collider; a sprite too when `layer` is given.
    GameObject* Box(const std::string& name, Vec2 at, int layer = -1, int order = 0, GameObject* parent = nullptr) {
        GameObject* o = ctx->CreateObject(name, parent);
        o->transform.localPosition = {at.x, at.y, 0};
        // The cases count on the default collider being a unit square centred on the object: for a
        // box at the origin, (0.5, 0.5) still hits and (0.6, 0) misses.
        o->AddComponent<BoxCollider2D>();
        // A negative layer means no SpriteRenderer at all, and `order` is then ignored.
        if (layer >= 0) {
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->sprite = "brick";
            sr->layer = static_cast<SortingLayer>(layer);
            sr->sortingOrder = order;
        }
        return o;
    }

    // Made without a parent, which matters: a canvas further down the tree is expected not to take
    // touches.
    GameObject* CanvasRoot(int order = 0) {
        GameObject* c = ctx->CreateObject("canvas");
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    // An interface element at canvas position `at` (design px from the centre, y up).
    GameObject* Element(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
        // With only a rect it takes no touches itself, so it serves as a plain group or as the
        // holder of a Text. Panel adds the Image that does take them.
        GameObject* o = ctx->CreateObject(name, parent);
        o->transform.localPosition = {at.x, at.y, 0};
        o->AddComponent<RectTransform>()->size = size;
        return o;
    }
    GameObject* Panel(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject* o = Element(parent, name, at, size);
        o->AddComponent<Image>();
        return o;
    }

    // A miss becomes "-", so tables can state hits and misses as strings and a failure prints both
    // names. No object may be called "-".
    static std::string NameOf(const GameObject* o) { return o ? o->name : "-"; }
};

// ------------------------------------------------------------ world

TEST_F(HitsTest, RaycastFindsTheTopmostActiveCollider) {
    using B = SortingLayer;
    // Kept as ints because Box takes its layer as an int, with -1 for no sprite. The scene
    // builders copy them by value.
    const int bricks = static_cast<int>(B::Bricks), effects = static_cast<int>(B::Effects),
              background = static_cast<int>(B::Background);
    struct Case {
        const char* name;
        std::function<void(HitsTest&)> build;
        Vec2 point;
        std::string hit;
    };
    const std::vector<Case> cases = {
        {"the one box under the point", [](HitsTest& t) { t.Box("a", {0, 0}); }, {0.2f, -0.3f}, "a"},
        {"nothing under the point", [](HitsTest& t) { t.Box("a", {0, 0}); }, {0.6f, 0}, "-"},
        {"the edge is inside", [](HitsTest& t) { t.Box("a", {0, 0}); }, {0.5f, 0.5f}, "a"},
        {"a higher layer wins over scene order",
         [=](HitsTest& t) {
             // Only the layer speaks for a: b has the higher order, 10 against 0, and comes later
             // in the scene, so layer has to be compared before either.
             t.Box("a", {0, 0}, effects);
             t.Box("b", {0, 0}, bricks, 10);
         },
         {0, 0}, "a"},
        {"a higher order wins within a layer",
         [=](HitsTest& t) {
             // a is made first, so scene order alone would pick b.
             t.Box("a", {0, 0}, bricks, 5);
             t.Box("b", {0, 0}, bricks, 2);
         },
         {0, 0}, "a"},
        {"on a tie the later in scene order wins",
         [=](HitsTest& t) {
             // a covers x from -0.5 to 0.5 and b from 0 to 1, so 0.25 lies in both. c comes last
             // but starts at 2.5; it would win if position were not tested.
             t.Box("a", {0, 0}, bricks, 1);
             t.Box("b", {0.5f, 0}, bricks, 1);
             t.Box("c", {3, 0}, bricks, 1);
         },
         {0.25f, 0}, "b"},
        {"scene order is depth first, not the order of making",
         [=](HitsTest& t) {
             // All three tie on layer and order. Depth first they run a, child, b, so b is last;
             // by order of creation the child would win.
             GameObject* a = t.Box("a", {0, 0}, bricks);
             t.Box("b", {0, 0}, bricks);
             t.Box("child", {0, 0}, bricks, 0, a);  // made last, but comes after a, before b
         },
         {0, 0}, "b"},
        {"without a sprite it sorts as the back layer at order 0",
         [=](HitsTest& t) {
             // b is later in the scene, so a wins only if its missing sprite counts as order 0 on
             // the background layer, above b's -1.
             t.Box("a", {0, 0});
             t.Box("b", {0, 0}, background, -1);
         },
         {0, 0}, "a"},
        {"an inactive object is ignored",
         [=](HitsTest& t) {
             t.Box("a", {0, 0}, bricks);
             t.Box("b", {0, 0}, effects)->SetActive(false);
         },
         {0, 0}, "a"},
        {"a child of an inactive parent is ignored",
         [=](HitsTest& t) {
             t.Box("a", {0, 0}, bricks);
             GameObject* p = t.ctx->CreateObject("p");
             t.Box("b", {0, 0}, effects, 0, p);
             p->SetActive(false);
         },
         {0, 0}, "a"},
        {"a disabled collider is ignored",
         [=](HitsTest& t) {
             t.Box("a", {0, 0}, bricks);
             t.Box("b", {0, 0}, effects)->GetComponent<BoxCollider2D>()->enabled = false;
         },
         {0, 0}, "a"},
        {"an object being destroyed is ignored",
         [=](HitsTest& t) {
             t.Box("a", {0, 0}, bricks);
             // No frame runs between Destroy and the query, so the object has to drop out at once
             // and not at the end of a frame.
             t.ctx->Destroy(t.Box("b", {0, 0}, effects));
         },
         {0, 0}, "a"},
        {"a collider under a canvas is not in the world",
         [=](HitsTest& t) { t.Box("ui", {0, 0}, effects, 0, t.CanvasRoot()); }, {0, 0}, "-"},
        {"a child stands where its parent puts it",
         [](HitsTest& t) {
             // The child's centre is (5 + 1, 5 + 0) = (6, 5), so it covers 5.5 to 6.5 by 4.5 to
             // 5.5, and (6.4, 5.4) is just inside.
             GameObject* p = t.ctx->CreateObject("p");
             p->transform.localPosition = {5, 5, 0};
             t.Box("child", {1, 0}, -1, 0, p);
         },
         {6.4f, 5.4f}, "child"},
        {"scale and offset move and grow the collider",
         [](HitsTest& t) {
             GameObject* a = t.Box("a", {0, 0});
             // The scale applies to the offset as well as the size: 1 becomes 2. The height grows
             // to y from -1 to 1, so the point's 0.9 also needs the scaled height.
             a->transform.localScale = {2, 2, 1};
             a->GetComponent<BoxCollider2D>()->offset = {1, 0};  // centre at x=2, from 1 to 3
         },
         {2.95f, 0.9f}, "a"},
        {"an offset collider no longer covers the object's centre",
         [](HitsTest& t) {
             // Without the offset the scaled box would cover x from -1 to 1 and take 0.5. With it
             // the box starts at x = 1.
             GameObject* a = t.Box("a", {0, 0});
             a->transform.localScale = {2, 2, 1};
             a->GetComponent<BoxCollider2D>()->offset = {1, 0};
         },
         {0.5f, 0}, "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.build(*this);
        EXPECT_EQ(NameOf(ctx->RaycastPoint(c.point)), c.hit);
    }
}

// ------------------------------------------------------------ interface

TEST_F(HitsTest, PointerOverUIFollowsTheLetterboxedScreen) {
    // A panel at canvas (100, 200), 200 x 100 design px: design x 540..740,
    // y 710..810 (y down), drawn into the screen at the design's proportions.
    struct Case {
        const char* name;
        int screenW, screenH;
        Vec2 screen;
        bool over;
    };
    // The smaller of the two screen-to-design ratios sets the scale, and the rest is split into
    // equal bars. At 540 x 1200 that is min(0.5, 0.625) = 0.5, with bars of (1200 - 960) / 2 =
    // 120, so the panel covers x 270 to 370 and y 475 to 525. At 1440 x 1920 the scale is 1 with
    // side bars of 180, which moves the panel to x 720 to 920.
    const std::vector<Case> cases = {
        {"design-sized screen: centre", 1080, 1920, {640, 760}, true},
        {"design-sized screen: left of it", 1080, 1920, {539, 760}, false},
        {"design-sized screen: on the corner", 1080, 1920, {740, 810}, true},
        {"design-sized screen: above it", 1080, 1920, {640, 705}, false},
        {"half size, bars top and bottom: centre", 540, 1200, {320, 500}, true},
        {"half size, bars top and bottom: inner corner", 540, 1200, {369, 524}, true},
        {"half size, bars top and bottom: below it", 540, 1200, {320, 530}, false},
        {"half size, bars top and bottom: where it would be without bars", 540, 1200, {320, 380}, false},
        {"wider screen, bars left and right: centre", 1440, 1920, {820, 760}, true},
        {"wider screen, bars left and right: where it would be without bars", 1440, 1920, {640, 760}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(c.screenW, c.screenH);
        Panel(CanvasRoot(), "panel", {100, 200}, {200, 100});
        EXPECT_EQ(ctx->IsPointerOverUI(c.screen), c.over);
    }
}

TEST_F(HitsTest, ABackgroundThatFillsTheDesignEndsAtTheBars) {
    Reset(540, 1200);  // design drawn at half size from y = 120 to 1080
    Panel(CanvasRoot(), "background", {0, 0}, {1080, 1920});
    // Screen y 60 maps to design y (60 - 120) * 2 = -120, above the design, and 1150 maps to 2060,
    // past its 1920. The points at 130 and 1070 map to 20 and 1900, just inside.
    EXPECT_FALSE(ctx->IsPointerOverUI({270, 60}));
    EXPECT_TRUE(ctx->IsPointerOverUI({270, 130}));
    EXPECT_TRUE(ctx->IsPointerOverUI({270, 1070}));
    EXPECT_FALSE(ctx->IsPointerOverUI({270, 1150}));
}

TEST_F(HitsTest, OnlyActiveElementsThatTakeTouchesCount) {
    // One element at the canvas centre, 200 x 100; the pointer at (80, 40) from
    // the centre, inside it.
    const Vec2 point{540 + 80, 960 - 40};
    struct Case {
        const char* name;
        std::function<void(HitsTest&, GameObject* canvas)> build;
        bool over;
    };
    const std::vector<Case> cases = {
        {"an image", [](HitsTest& t, GameObject* c) { t.Panel(c, "e", {0, 0}, {200, 100}); }, true},
        {"an image that ignores touches",
         [](HitsTest& t, GameObject* c) {
             t.Panel(c, "e", {0, 0}, {200, 100})->GetComponent<Image>()->raycastTarget = false;
         },
         false},
        {"a disabled image",
         [](HitsTest& t, GameObject* c) { t.Panel(c, "e", {0, 0}, {200, 100})->GetComponent<Image>()->enabled = false; },
         false},
        {"a fully transparent image still takes touches",
         [](HitsTest& t, GameObject* c) {
             // Alpha plays no part in the hit test; raycastTarget and enabled decide it, so an
             // invisible image can still block what lies below.
             t.Panel(c, "e", {0, 0}, {200, 100})->GetComponent<Image>()->color = {0, 0, 0, 0};
         },
         true},
        {"an inactive image",
         [](HitsTest& t, GameObject* c) { t.Panel(c, "e", {0, 0}, {200, 100})->SetActive(false); }, false},
        {"an image under an inactive parent",
         [](HitsTest& t, GameObject* c) {
             GameObject* group = t.Element(c, "group", {0, 0}, {10, 10});
             t.Panel(group, "e", {0, 0}, {200, 100});
             group->SetActive(false);
         },
         false},
        {"an image being destroyed",
         [](HitsTest& t, GameObject* c) { t.ctx->Destroy(t.Panel(c, "e", {0, 0}, {200, 100})); }, false},
        {"a text does not take touches by default",
         [](HitsTest& t, GameObject* c) { t.Element(c, "e", {0, 0}, {200, 100})->AddComponent<Text>(); }, false},
        {"a text that takes touches",
         [](HitsTest& t, GameObject* c) {
             t.Element(c, "e", {0, 0}, {200, 100})->AddComponent<Text>()->raycastTarget = true;
         },
         true},
        {"an image without a rect",
         [](HitsTest& t, GameObject* c) { t.ctx->CreateObject("e", c)->AddComponent<Image>(); }, false},
        {"a smaller image, grown by its parent's scale",
         [](HitsTest& t, GameObject* c) {
             // Unscaled, the image reaches only 50 by 25 from the centre and would miss (80, 40);
             // doubled, it reaches 100 by 50. The group's own 10 x 10 rect does not clip its
             // child.
             GameObject* group = t.Element(c, "group", {0, 0}, {10, 10});
             group->transform.localScale = {2, 2, 1};
             t.Panel(group, "e", {0, 0}, {100, 50});
         },
         true},
        {"a child placed by its parent",
         [](HitsTest& t, GameObject* c) {
             GameObject* group = t.Element(c, "group", {300, 0}, {10, 10});
             t.Panel(group, "e", {-300, 0}, {200, 100});
         },
         true},
        {"an image on a canvas that is not a root",
         [](HitsTest& t, GameObject*) {
             // The canvas passed in stays empty here, so only the nested one could answer.
             GameObject* holder = t.ctx->CreateObject("holder");
             GameObject* nested = t.ctx->CreateObject("nested", holder);
             nested->AddComponent<Canvas>();
             t.Panel(nested, "e", {0, 0}, {200, 100});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // The canvas is made after Reset, so it belongs to the context that the case then builds
        // in.
        c.build(*this, CanvasRoot());
        EXPECT_EQ(ctx->IsPointerOverUI(point), c.over);
    }
}

TEST_F(HitsTest, TheTopElementIsOnTheHighestCanvasThenLastInOrder) {
    Reset();
    // Given the higher sorting order but made first, so scene order alone would put the other
    // canvas on top.
    GameObject* high = CanvasRoot(5);
    GameObject* low = CanvasRoot(0);  // made later, drawn below
    Panel(high, "popup", {0, 0}, {400, 400});
    Panel(low, "board", {0, 0}, {1080, 1920});
    Panel(low, "hud", {0, 0}, {300, 300});
    EXPECT_EQ(NameOf(ctx->UIElementAt({540, 960})), "popup");
    // x = 790 is past the popup's right edge at 740 and the hud's at 690, which leaves only the
    // board.
    EXPECT_EQ(NameOf(ctx->UIElementAt({540 + 250, 960})), "board");
    high->SetActive(false);
    EXPECT_EQ(NameOf(ctx->UIElementAt({540, 960})), "hud");
}

// ------------------------------------------------------------ buttons

class ButtonTest : public HitsTest {
public:
    // Button A at the canvas centre (design 540, 960) with a label that takes
    // touches; button B 300 px above it (design 540, 660).
    std::vector<std::string> clicks;
    // Set by Build and valid until the next Build replaces the context. Nothing clears them when a
    // case destroys the object.
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* canvas = nullptr;
    static constexpr Vec2 kA{540, 960}, kLabel{560, 960}, kB{540, 660}, kOutside{100, 100};

    void Build() {
        // Comes first because it discards the previous case's objects; everything below is made in
        // the new context.
        Reset();
        clicks.clear();
        canvas = CanvasRoot();
        a = Panel(canvas, "A", {0, 0}, {200, 100});
        a->AddComponent<Button>()->AddListener([this] { clicks.push_back("A"); });
        GameObject* label = Element(a, "label", {20, 0}, {100, 50});
        // The label is drawn over A and has no Button of its own, so a touch that lands on it has
        // to find the button on its parent.
        label->AddComponent<Text>()->raycastTarget = true;
        b = Panel(canvas, "B", {0, 300}, {200, 100});
        b->AddComponent<Button>()->AddListener([this] { clicks.push_back("B"); });
    }
    // Runs exactly one frame. With both flags false the pointer still counts as held, not absent;
    // with both true it is a tap that begins and ends in that frame. The input is cleared
    // afterwards so that no flag carries over into the next step.
    void Pointer(bool down, bool up, Vec2 at) {
        ctx->input = {};
        ctx->input.down = down;
        ctx->input.up = up;
        ctx->input.held = !up;
        ctx->input.position = at;
        ctx->Frame(kFrame);
        ctx->input = {};
    }
};

TEST_F(ButtonTest, AClickNeedsDownAndUpOverTheSameInteractableButton) {
    using Step = std::function<void(ButtonTest&)>;
    struct Case {
        const char* name;
        Vec2 down, up;
        // Either step may be null, hence the checks before the calls.
        Step before;   // before the down frame
        Step between;  // after it
        std::vector<std::string> clicks;
    };
    const std::vector<Case> cases = {
        {"down and up on A", kA, kA, nullptr, nullptr, {"A"}},
        {"down and up on B", kB, kB, nullptr, nullptr, {"B"}},
        {"down on A, up on B", kA, kB, nullptr, nullptr, {}},
        {"down on B, up on A", kB, kA, nullptr, nullptr, {}},
        {"down on A, up outside", kA, kOutside, nullptr, nullptr, {}},
        {"down outside, up on A", kOutside, kA, nullptr, nullptr, {}},
        {"down on A's label, up on A", kLabel, kA, nullptr, nullptr, {"A"}},
        {"down on A, up on its label", kA, kLabel, nullptr, nullptr, {"A"}},
        {"A not interactable", kA, kA, [](ButtonTest& t) { t.a->GetComponent<Button>()->interactable = false; },
         nullptr, {}},
        {"A made not interactable during the touch", kA, kA, nullptr,
         [](ButtonTest& t) { t.a->GetComponent<Button>()->interactable = false; }, {}},
        {"A hidden during the touch", kA, kA, nullptr, [](ButtonTest& t) { t.a->SetActive(false); }, {}},
        {"A destroyed during the touch", kA, kA, nullptr, [](ButtonTest& t) { t.ctx->Destroy(t.a); }, {}},
        {"a blocker over A", kA, kA, [](ButtonTest& t) { t.Panel(t.canvas, "blocker", {0, 0}, {1080, 1920}); },
         nullptr, {}},
        {"a blocker put over A during the touch", kA, kA, nullptr,
         [](ButtonTest& t) { t.Panel(t.canvas, "blocker", {0, 0}, {1080, 1920}); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        // Taken before the steps run because one case destroys A. The handle can be tested for
        // that before `pressed` is read, which the raw pointer cannot.
        Handle<Button> buttonA(a->GetComponent<Button>());
        if (c.before) c.before(*this);
        Pointer(true, false, c.down);
        if (c.between) c.between(*this);
        Pointer(false, false, c.down);  // held
        Pointer(false, true, c.up);
        EXPECT_EQ(clicks, c.clicks);
        // Reports a held pointer without a new down, which must not count as a second click.
        Pointer(false, false, c.up);  // nothing more once the touch ended
        EXPECT_EQ(clicks, c.clicks);
        // `pressed` has to be cleared however the touch ended, also when the button was hidden,
        // covered or disabled and no click came.
        if (buttonA) {
            EXPECT_FALSE(buttonA->pressed);
        }
    }
}

TEST_F(ButtonTest, ATapWithinOneFrameClicks) {
    Build();
    // Down and up arrive together, so the press has to be handled before the release within the
    // same frame.
    Pointer(true, true, kA);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(ButtonTest, ListenersRunInOrderEvenWhenOneChangesTheList) {
    Build();
    auto* button = a->GetComponent<Button>();
    // Drops the listener that Build added, so no "A" shows up among the clicks.
    button->RemoveAllListeners();
    button->AddListener([&] {
        clicks.push_back("first");
        // The listener removes itself while it runs and then still uses its captures, so whatever
        // calls it has to keep it alive until it returns.
        button->RemoveAllListeners();
        button->AddListener([&] { clicks.push_back("added"); });
    });
    button->AddListener([&] { clicks.push_back("second"); });
    // The first click runs the list as it stood when the click began: "second" still runs though
    // it was just removed, and "added" waits. The next click finds only "added".
    Pointer(true, true, kA);
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second"}));
    Pointer(true, true, kA);
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second", "added"}));
}

}  // namespace
}  // namespace cb
