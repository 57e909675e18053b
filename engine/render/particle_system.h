// ParticleSystem: camera-facing (or velocity-stretched, for speed lines) billboards emitted
// over time and in bursts from a point, sphere, cone or box, in local or world space, with
// colour and size over their life and a share of gravity. Game time drives it (frozen at time
// scale 0).
// Play/Stop/Clear reach the systems below too unless told not to. IsPlaying() is decided by
// time alone — from Play until Stop or, not looping, until duration + the longest start
// lifetime — so both backends agree; particle motion is simulated only where something draws
// (the GL backend turns simulation on). Deactivating its object stops and clears it;
// activating plays it when playOnEnable. Disabling the component only hides it.
// Owns its particles (a buffer reserved once, at Awake) and its own random stream, never the
// game's generator. Lives on its object.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/internal/registry.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

struct FloatRange {
  float min = 1, max = 1;
};
struct ColorRange {
  Color min = Color::White(), max = Color::White();
};
struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
};
enum class ParticleShape { Point, Sphere, Cone, Box };
enum class ParticleSpace { Local, World };
enum class ParticleRenderMode { Billboard, Stretched };

struct Particle {
  Vector3 position{0, 0, 0};  // in the system's space
  Vector3 velocity{0, 0, 0};
  float age = 0, lifetime = 1, size = 1;
  Color color = Color::White();
};

class ParticleSystem : public ComponentT<ParticleSystem, Renderer> {
 public:
  const char* TypeName() const override { return "ParticleSystem"; }

  float duration = 5;
  bool loop = true;
  bool playOnEnable = true;
  FloatRange startLifetime{5, 5};
  FloatRange startSpeed{5, 5};
  FloatRange startSize{1, 1};
  ColorRange startColor;
  // Multipliers from birth to death (alpha included), linear.
  Color colorOverLifeStart = Color::White(), colorOverLifeEnd = Color::White();
  float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;
  float emissionRate = 10;  // per second while emitting
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1;  // sphere and cone base
  float shapeAngle = 25;  // cone half-angle, degrees; the cone opens along local +z
  Vector3 shapeBox{1, 1, 1};
  float gravityFactor = 0;  // times (0, -9.81, 0)
  ParticleSpace space = ParticleSpace::Local;
  int maxParticles = 1000;
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  float lengthScale = 0.05f;  // stretched: extra length per unit of speed
  BlendMode blend = BlendMode::Alpha;
  TextureRef texture;  // none: a soft round dot

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits now (simulation on), whatever the emission settings.
  void Emit(int count);
  bool IsPlaying() const { return run_.playing; }
  float Duration() const { return duration; }
  // Seconds since Play (within the cycle when looping).
  float PlaybackTime() const { return run_.time; }
  int ParticleCount() const { return static_cast<int>(run_.particles.size()); }
  const std::vector<Particle>& Particles() const { return run_.particles; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Phase 7: every system's clock, and motion when simulation is on.
  static void AdvanceAll(float dt);
  static void SetSimulation(bool on);
  static bool Simulation();
  // Sets the frame's particle slot in phase 7 to AdvanceAll(game dt) (both backends).
  static void InstallFrameHook();
  // Every awake system, in creation order.
  static const std::vector<ParticleSystem*>& All();
  detail::RegistryIndex& RegistrySlot() { return registered_; }

 private:
  void Advance(float dt, bool simulate);
  void Spawn(int count);
  void ForEachBelow(bool withChildren, void (ParticleSystem::*fn)());
  void PlayOne();
  void StopOne();
  void ClearOne();

  // Run-time state: a copy (Instantiate) starts without it.
  struct RunState {
    std::vector<Particle> particles;
    Pcg32 random;
    bool playing = false;
    bool emitting = false;
    float time = 0;   // within the cycle
    float total = 0;  // since Play
    float emitCarry = 0;
    bool firstAdvance = false;
    bool deactivated = true;  // not (yet) active: the next OnEnable counts as an activation
    RunState() = default;
    RunState(const RunState&) {}
    RunState& operator=(const RunState&) { return *this; }
  };
  RunState run_;
  detail::RegistryIndex registered_;
};

}  // namespace engine
