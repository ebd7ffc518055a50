/*
 * Emits and moves particles, tests points against a box and runs button listeners. Play resets the
 * clock and emits a burst; Simulate then adds particles at `rate` until `duration`, and loops or
 * stops emitting. Particles already out live on after that, while Stop removes them at once.
 */
#include "engine/Components.h"

#include <cmath>

#include "engine/Context.h"

namespace cb {

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop() {
    playing_ = false;
    particles.clear();
}

void ParticleSystem::Emit(int n) {
    Random& rnd = ctx().fxRandom;
    Vec2 origin = gameObject()->position().xy();
    Vec3 sc = gameObject()->lossyScale();
    for (int i = 0; i < n; ++i) {
        float ang = (direction + rnd.Range(-spread / 2, spread / 2)) * 3.14159265f / 180.0f;
        float speed = rnd.Range(startSpeedMin, startSpeedMax) * sc.x;
        float r = shapeRadius > 0 ? rnd.Range(0.0f, shapeRadius) * sc.x : 0;
        float ang2 = rnd.Range(0.0f, 6.2831853f);
        Particle p;
        p.pos = origin + Vec2(std::cos(ang2) * r, std::sin(ang2) * r);
        p.vel = {std::cos(ang) * speed, std::sin(ang) * speed};
        p.life = rnd.Range(minLifetime, startLifetime);
        p.age = 0;
        p.rot = rnd.Range(0.0f, 360.0f);
        particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        elapsed_ += dt;
        if (rate > 0 && elapsed_ <= duration) {
            emitCarry_ += rate * dt;
            // Only whole particles are emitted and the fraction is carried over: at 1.5 per step,
            // the steps give 1, 2, 1, 2.
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (elapsed_ >= duration) {
            if (looping) {
                elapsed_ = 0;
                Emit(burst);
            } else {
                playing_ = false;
            }
        }
    }
    // Moves the survivors forward over the expired ones in one pass, keeping their order.
    size_t w = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle p = particles[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.vel.y -= gravity * dt;
        p.pos = p.pos + p.vel * dt;
        particles[w++] = p;
    }
    particles.resize(w);
}

bool BoxCollider2D::Contains(Vec2 p) const {
    Vec3 pos = gameObject()->position();
    Vec3 sc = gameObject()->lossyScale();
    // A mirrored object has a negative scale, hence fabs. Rotation plays no part, and points on
    // the edge count as inside.
    float hw = std::fabs(size.x * sc.x) / 2, hh = std::fabs(size.y * sc.y) / 2;
    float cx = pos.x + offset.x * sc.x, cy = pos.y + offset.y * sc.y;
    return p.x >= cx - hw && p.x <= cx + hw && p.y >= cy - hh && p.y <= cy + hh;
}

void Button::Click() {
    if (!interactable) return;
    auto listeners = onClick;  // a listener may change the list
    for (auto& f : listeners)
        if (f) f();
}

}  // namespace cb
