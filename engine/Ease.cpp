/*
 * Easing curves as closed formulas of progress, each a pure function with no state. Input is not
 * clamped, except that OutElastic pins both ends and OutExpo the upper one.
 */
#include "engine/Ease.h"

#include <cmath>

namespace cb::ease {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return t * (2 - t); }
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
float InOutCubic(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    float u = -2 * t + 2;
    return 1 - u * u * u / 2;
}
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
// Dips below 0 early on, about -0.08 at t = 0.3, so whatever it drives must accept values outside
// 0..1.
float InBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    return c3 * t * t * t - c1 * t * t;
}
float OutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
// Four arcs of one parabola. Each shift of t centres an arc so that neighbours meet at 1: at t = 1
// / 2.75 the first gives 7.5625 / 2.75^2 = 1.
float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
    if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
float OutElastic(float t) {
    if (t <= 0) return 0;
    // The formula would end near 1.0005, so the end is pinned to land exactly.
    if (t >= 1) return 1;
    const float c4 = (2 * kPi) / 3;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
}
float OutExpo(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

}  // namespace cb::ease
