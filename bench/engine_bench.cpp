// One engine frame of a busy scene: 200 active objects, each with a sprite and
// a behaviour, 300 running tweens in 50 sequences and 100 pending delayed calls.
// The frame must stay well under 50 us so the game keeps its frame budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Context.h"

namespace cb {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kObjects = 200, kSequences = 50, kTweensPerSequence = 6, kCalls = 100;

class Idle : public Behaviour {
public:
    void Update() override {}
};

// Runs `fn` after `delay` and arms itself again, so the call is always pending.
void Rearm(Behaviour* owner, int n, double delay, int* fired) {
    owner->Invoke("tick", delay, [owner, n, delay, fired] {
        ++*fired;
        Rearm(owner, n, delay, fired);
    });
}

struct Scene {
    PlatformServices platform;
    Context ctx{platform};
    std::vector<GameObject*> objects;
    std::vector<Idle*> behaviours;
    int callsFired = 0, restarts = 0;

    Scene() {
        for (int i = 0; i < kObjects; ++i) {
            GameObject* o = ctx.CreateObject("brick");
            o->transform.localPosition = {float(i % 10), float(i / 10), 0};
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->sprite = "brick";
            sr->sortingOrder = i;
            behaviours.push_back(o->AddComponent<Idle>());
            objects.push_back(o);
        }
        for (int s = 0; s < kSequences; ++s) StartSequence(s);
        // Spread over 0.5 s .. 2.5 s, so a frame runs one or two of them.
        for (int c = 0; c < kCalls; ++c) Rearm(behaviours[c], c, 0.5 + 0.02 * c, &callsFired);
    }

    // Six tweens that all run at once for a long time; made again when done.
    void StartSequence(int s) {
        GameObject* a = objects[(s * 4) % kObjects];
        GameObject* b = objects[(s * 4 + 1) % kObjects];
        GameObject* c = objects[(s * 4 + 2) % kObjects];
        auto* sr = c->GetComponent<SpriteRenderer>();
        const double d = 100 + s;
        TweenHandle h = ctx.tweens.NewSequence(a);
        h.Append(tw::MoveX(a, 50, d));
        h.Join(tw::MoveY(a, -50, d).SetEase(ease::Linear));
        h.Join(tw::Scale(b, {2, 2, 1}, d).SetEase(ease::OutBack));
        h.Join(tw::Rotate(b, 360, d).SetEase(ease::InOutSine));
        h.Join(tw::SpriteColor(sr, {1, 0, 0, 1}, d));
        h.Join(tw::SpriteFade(sr, 0.2f, d).SetEase(ease::OutCubic));
        h.OnComplete([this, s] {
            ++restarts;
            StartSequence(s);
        });
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Scene scene;
    scene.ctx.Frame(kFrame);  // starts every behaviour and sequence
    if (scene.ctx.tweens.ActiveCount() != size_t(kSequences) || scene.ctx.scheduler.PendingCalls() != size_t(kCalls)) {
        state.SkipWithError("the scene is not what it should be");
        return;
    }
    for (auto _ : state) scene.ctx.Frame(kFrame);
    state.counters["objects"] = double(scene.ctx.LiveObjects());
    state.counters["sequences"] = double(scene.ctx.tweens.ActiveCount());
    state.counters["tweens"] = double(scene.ctx.tweens.ActiveCount() * kTweensPerSequence);
    state.counters["pending_calls"] = double(scene.ctx.scheduler.PendingCalls());
    state.counters["calls_fired"] = double(scene.callsFired);
    state.counters["restarts"] = double(scene.restarts);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cb

BENCHMARK_MAIN();
