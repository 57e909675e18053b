// Particle clocks, emission and motion.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Runs particle systems from one registry, which AdvanceAll walks in creation order once the frame
// hook is installed. Play, Stop and Clear only set or reset run state, on one system or its whole
// subtree; Advance then moves the clock, turns elapsed time and bursts into a count for Spawn, and
// ages and moves the particles. The clock runs whether or not simulation is on, while spawning and
// motion need the shared simulation flag. Random draws come from the system's own stream, so their
// order affects repeatability.
detail::Registry<ParticleSystem>& Reg() {
  static detail::Registry<ParticleSystem> r;
  return r;
}
bool gSimulate = false;
constexpr int kMaxParticlesCap = 20000;

// The shift leaves 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes both 0 and 1
// possible results.
float Uniform(Pcg32& r) { return static_cast<float>(r.Next() >> 8) / 16777215.0f; }
float InRange(Pcg32& r, const FloatRange& range) { return range.min + (range.max - range.min) * Uniform(r); }
// Draws points in the enclosing cube until one falls inside the sphere, which happens about half
// the time. After 16 misses the centre is returned, so the loop is bounded.
Vector3 InUnitSphere(Pcg32& r) {
  for (int i = 0; i < 16; ++i) {
    Vector3 p(Uniform(r) * 2 - 1, Uniform(r) * 2 - 1, Uniform(r) * 2 - 1);
    if (glm::dot(p, p) <= 1) return p;
  }
  return {0, 0, 0};
}
Vector3 OnUnitSphere(Pcg32& r) {
  Vector3 p = InUnitSphere(r);
  float len = glm::length(p);
  return len > 1e-4f ? p / len : Vector3(0, 0, 1);
}
}  // namespace

void ParticleSystem::Awake() {
  // Each system its own stream, fixed by creation order, so runs with the same seed repeat.
  run_.random.Seed(Sequence(), 0x9e3779b9u);
  run_.particles.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticlesCap)));
  // Registered here rather than in OnEnable, so a system whose component is merely disabled still
  // gets its clock and particles advanced.
  Reg().Add(this, registered_);
}

void ParticleSystem::OnEnable() {
  // Back from a deactivation (or the first activation): start over if asked to. Re-enabling a
  // merely hidden component keeps its state.
  if (run_.deactivated) {
    run_.deactivated = false;
    if (playOnEnable) PlayOne();
  }
}

void ParticleSystem::OnDisable() {
  // Tells a deactivated or dying object from a component that was only switched off; the latter
  // keeps its clock and particles.
  if (!GetObject().ActiveInHierarchy() || !GetObject().IsAlive()) {
    run_.deactivated = true;
    StopOne();
    ClearOne();
  }
}

void ParticleSystem::OnDestroy() { Reg().Remove(registered_); }

void ParticleSystem::ForEachBelow(bool withChildren, void (ParticleSystem::*fn)()) {
  (this->*fn)();
  if (!withChildren) return;
  // Depth first through the subtree, every system on every object below.
  struct Walk {
    static void Visit(const Object& o, void (ParticleSystem::*f)()) {
      for (Object* child : o.ChildrenView()) {
        for (Component* c : child->ComponentsView()) {
          if (!c->IsAlive()) continue;
          if (auto* ps = dynamic_cast<ParticleSystem*>(c)) (ps->*f)();
        }
        Visit(*child, f);
      }
    }
  };
  Walk::Visit(GetObject(), fn);
}

void ParticleSystem::Play(bool withChildren) { ForEachBelow(withChildren, &ParticleSystem::PlayOne); }
void ParticleSystem::Stop(bool withChildren) { ForEachBelow(withChildren, &ParticleSystem::StopOne); }
void ParticleSystem::Clear(bool withChildren) { ForEachBelow(withChildren, &ParticleSystem::ClearOne); }

void ParticleSystem::PlayOne() {
  // Playing again while already playing changes nothing; a restart needs Stop first. Particles
  // still alive from an earlier run are kept.
  if (run_.playing || !GetObject().ActiveInHierarchy()) return;
  run_.playing = true;
  run_.emitting = true;
  run_.time = 0;
  run_.total = 0;
  run_.emitCarry = 0;
  run_.firstAdvance = true;
}

void ParticleSystem::StopOne() {
  // Living particles are left alone: Advance keeps moving them until they expire, and only
  // ClearOne removes them at once.
  run_.playing = false;
  run_.emitting = false;
}

void ParticleSystem::ClearOne() { run_.particles.clear(); }

void ParticleSystem::Emit(int count) {
  // Works on a stopped system too, since playing is not checked.
  if (gSimulate && count > 0) Spawn(count);
}

void ParticleSystem::Spawn(int count) {
  const Object& o = GetObject();
  const bool world = space == ParticleSpace::World;
  glm::mat4 toWorld(1.0f);
  if (world) toWorld = o.LocalToWorldMatrix();
  const size_t cap = static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticlesCap));
  Pcg32& r = run_.random;
  for (int i = 0; i < count && run_.particles.size() < cap; ++i) {
    Vector3 pos(0, 0, 0), dir(0, 0, 1);
    switch (shape) {
      case ParticleShape::Point: dir = OnUnitSphere(r); break;
      case ParticleShape::Sphere:
        pos = InUnitSphere(r) * shapeRadius;
        dir = glm::length(pos) > 1e-4f ? glm::normalize(pos) : OnUnitSphere(r);
        break;
      case ParticleShape::Cone: {
        float a = Uniform(r) * 2 * kPi, rr = std::sqrt(Uniform(r));
        Vector2 disc(std::cos(a) * rr, std::sin(a) * rr);
        pos = Vector3(disc * shapeRadius, 0);
        float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
        dir = glm::normalize(Vector3(disc * spread, 1));
        break;
      }
      case ParticleShape::Box:
        pos = Vector3(Uniform(r) - 0.5f, Uniform(r) - 0.5f, Uniform(r) - 0.5f) * shapeBox;
        dir = Vector3(0, 0, 1);
        break;
    }
    Particle p;
    p.lifetime = std::max(InRange(r, startLifetime), 1e-3f);
    p.size = InRange(r, startSize);
    p.color = Lerp(startColor.min, startColor.max, Uniform(r));
    float speed = InRange(r, startSpeed);
    if (world) {
      p.position = Vector3(toWorld * Vector4(pos, 1));
      p.velocity = Vector3(toWorld * Vector4(dir, 0));
      float len = glm::length(p.velocity);
      p.velocity = (len > 0 ? p.velocity / len : dir) * speed;
    } else {
      p.position = pos;
      p.velocity = dir * speed;
    }
    run_.particles.push_back(p);
  }
}

void ParticleSystem::Advance(float dt, bool simulate) {
  if (!GetObject().ActiveInHierarchy()) return;
  RunState& s = run_;
  if (s.playing && dt > 0) {
    const float t0 = s.time;
    const bool first = run_.firstAdvance;
    run_.firstAdvance = false;
    s.total += dt;
    float t1 = t0 + dt;
    const float cycle = std::max(duration, 1e-3f);
    if (s.emitting && simulate) {
      // A system that does not loop emits only for the part of the step inside its duration: with
      // duration 5, time 4.9 and dt 0.25, just 0.1 s counts.
      s.emitCarry += emissionRate * std::min(dt, loop ? dt : std::max(0.0f, cycle - t0));
      // A hair of slack, so ten steps of 0.1 s at 10 a second make ten, whatever the rounding.
      int n = static_cast<int>(s.emitCarry + 1e-4f);
      s.emitCarry = std::max(0.0f, s.emitCarry - static_cast<float>(n));
      // Bursts due in (t0, t1] of this cycle and, when the cycle wraps, of the next.
      for (const ParticleBurst& b : bursts) {
        // The first step after Play includes its own start, so a burst at time 0 goes off then.
        bool due = (b.time > t0 || (first && b.time >= t0)) && b.time <= std::min(t1, cycle);
        // With a cycle of 5, a step from 4.9 to 5.1 takes a burst at 5 by the test above and one
        // at 0.05 by this one.
        if (loop && t1 > cycle && b.time <= t1 - cycle) due = true;
        if (due) n += b.count;
      }
      if (n > 0) Spawn(n);
    }
    if (loop) {
      s.time = t1 >= cycle ? std::fmod(t1, cycle) : t1;
    } else {
      s.time = std::min(t1, cycle);
      if (s.total >= cycle) s.emitting = false;
      // Playing outlasts emission so the last particles can finish: duration 5 and a longest
      // lifetime of 5 end it at 10 s.
      if (s.total >= cycle + std::max(startLifetime.min, startLifetime.max)) s.playing = false;
    }
  }
  // Outside the playing test on purpose: particles left after a stop still age and move.
  if (!simulate || s.particles.empty() || dt <= 0) return;
  const Vector3 gravity = Vector3(0, -9.81f, 0) * gravityFactor;
  // Gravity acts in world space; for local particles, bring it into the object's frame.
  Vector3 g = gravity;
  if (space == ParticleSpace::Local && gravityFactor != 0) {
    g = Vector3(glm::inverse(GetObject().LocalToWorldMatrix()) * Vector4(gravity, 0));
  }
  for (size_t i = 0; i < s.particles.size();) {
    Particle& p = s.particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so removal is cheap but order is not kept. The index
      // stays put because the particle moved in has not been advanced yet.
      p = s.particles.back();
      s.particles.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }
}

void ParticleSystem::AdvanceAll(float dt) {
  for (ParticleSystem* ps : Reg().InOrder()) {
    if (ps->IsAlive()) ps->Advance(dt, gSimulate);
  }
}

void ParticleSystem::SetSimulation(bool on) { gSimulate = on; }
bool ParticleSystem::Simulation() { return gSimulate; }

void ParticleSystem::InstallFrameHook() {
  Frame::Hooks().particles = [] { AdvanceAll(Time::DeltaTime()); };
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Reg().InOrder(); }

}  // namespace engine
