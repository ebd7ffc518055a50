#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace cb {

// Sorting layers of world drawing, back to front.
// World layers, drawn in this order under the interface; Sky is drawn over
// the interface canvases of order 0 or less and under the others (popups).
enum class SortingLayer { Background = 0, Board = 1, Bricks = 2, Effects = 3, Front = 4, Sky = 5 };

class SpriteRenderer : public Component {
public:
    std::string sprite;        // sprite name in the atlas; empty draws nothing
    Color color{};
    SortingLayer layer = SortingLayer::Bricks;
    int sortingOrder = 0;
    Vec2 size{1, 1};           // world units at scale 1
    bool enabled = true;
};

// Text drawn in the world (labels on bricks, the combo text).
class TextRenderer : public Component {
public:
    std::string text;
    Color color{};
    float fontSize = 0.5f;     // world units (height of the em box)
    bool bold = true;
    int align = 1;             // 0 left, 1 centre, 2 right
    SortingLayer layer = SortingLayer::Bricks;
    int sortingOrder = 0;
    Vec2 offset{};             // from the object's position, world units
    Color outline{0, 0, 0, 0}; // outline colour; alpha 0 for none
    float boxWidth = 0;        // world units a line may take before it wraps; 0: four times the font size
    bool enabled = true;
};

class TrailRenderer : public Component {
public:
    float time = 0.2f;         // seconds a point lives
    float width = 0.5f;        // world units at the head
    Color color{1, 1, 1, 0.5f};
    std::string sprite = "trail";
    SortingLayer layer = SortingLayer::Bricks;
    int sortingOrder = -1;
    bool emitting = true;
    bool enabled = true;
    void Clear() { points.clear(); }
    struct Point { Vec2 pos; double born; };
    std::vector<Point> points;
};

// A particle system simulated by the engine on scaled time with the game's
// effects random source (never the game's own source).
class ParticleSystem : public Component {
public:
    float duration = 0.5f;         // emission time of one play
    float startLifetime = 0.5f;    // the largest lifetime of a particle
    float minLifetime = 0.3f;
    float startSpeedMin = 1, startSpeedMax = 2;  // world units / s
    float startSize = 0.2f, endSize = 0.0f;       // world units
    Color startColor{}, endColor{1, 1, 1, 0};
    float gravity = 0;             // world units / s^2, downward
    int burst = 20;                // particles at play start
    float rate = 0;                // particles per second during duration
    float spread = 360;            // degrees around `direction`
    float direction = 90;          // degrees, 90 = up
    float shapeRadius = 0;         // emit within this radius
    std::string sprite = "particle";
    SortingLayer layer = SortingLayer::Effects;
    int sortingOrder = 0;
    bool looping = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles.empty(); }

    struct Particle { Vec2 pos, vel; float life, age; float rot; };
    std::vector<Particle> particles;

    // Engine use.
    void Simulate(float dt);

private:
    void Emit(int n);
    bool playing_ = false;
    float elapsed_ = 0;
    float emitCarry_ = 0;
};

class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};   // world units at scale 1
    Vec2 offset{};
    bool enabled = true;
    bool Contains(Vec2 worldPoint) const;
};

}  // namespace cb
