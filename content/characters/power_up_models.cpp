// The power-up models and the run's particle effects (see power_up_models.h). Each model is
// authored in the space of the bone it hangs from, for the first body layout; the per-body
// set-ups scale it to the others' feet and keep the rest as it is.
#include "content/characters/power_up_models.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/characters/character_kit.h"
#include "content/world/mesh_parts.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/core/item_add_hero.h"
#include "game/runner/magnet_controller.h"
#include "game/runner/play_sparks_skis.h"
#include "game/track/rotate_particle_speed.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Mesh;
using engine::MeshRef;
using engine::Object;
using engine::Trs;
using engine::Vector2;
using engine::Vector3;
using parts::Box;
using parts::Finish;
namespace shapes = engine::shapes;

void Bevel(Mesh& m, const Vector3& size, float bevel, const Vector3& at, const Color& c,
           const Vector3& euler = {0, 0, 0}) {
  m.Append(*shapes::BevelBox(size, bevel, c), Trs(at, euler));
}
void Cyl(Mesh& m, float r, float h, int seg, const Vector3& at, const Color& c, const Vector3& euler = {0, 0, 0}) {
  m.Append(*shapes::Cylinder(r, h, seg, c), Trs(at, euler));
}
void ConeAt(Mesh& m, float r, float h, int seg, const Vector3& at, const Color& c, const Vector3& euler = {0, 0, 0}) {
  m.Append(*shapes::Cone(r, h, seg, c), Trs(at, euler));
}

// The characters' own materials: a worn model draws in the same batch as its wearer.
const CharacterMaterials& Mats() { return SharedCharacterMaterials(); }

const Color kWhite{0.96f, 0.96f, 0.98f, 1};
const Color kDark{0.14f, 0.15f, 0.2f, 1};
const Color kSteel{0.72f, 0.75f, 0.8f, 1};
const Color kShoe{0.22f, 0.86f, 0.38f, 1};
const Color kShoeTrim{1.0f, 0.82f, 0.18f, 1};
const Color kMagnetRed{0.9f, 0.16f, 0.16f, 1};
const Color kRocket{0.95f, 0.55f, 0.12f, 1};
const Color kFlame{1.0f, 0.72f, 0.2f, 1};
const Color kFlameCore{1.0f, 0.95f, 0.7f, 1};
const Color kBike{0.98f, 0.42f, 0.1f, 1};
const Color kPad{0.35f, 0.85f, 1.0f, 1};

// The foot every model is authored for (the first body layout): ankle joint to sole, heel to
// toe (the ankle a third of the way from the heel) and the limb thickness that sets the
// foot's width. Other figures scale the sneaker by their own foot.
constexpr float kAnkle = 0.08f, kFootLength = 0.27f, kLimb = 0.13f;

Vector3 FootScale(std::string_view codeBody) {
  const rig::BodyLayout& b = BodyLayoutOf(codeBody);
  return {b.limb / kLimb, b.ankle / kAnkle, b.footLength / kFootLength};
}

// ---- Meshes ----------------------------------------------------------------------------------

// A chunky sneaker over the figure's own shoe, in the Foot bone's space (the ankle at the
// origin, toes towards +z). `outside` is -1 for the left foot, +1 for the right: the wing and
// the bolt go on the outer side.
MeshRef SneakerMesh(float outside) {
  Mesh m;
  const float heel = -kFootLength / 3.0f, len = kFootLength + 0.04f, mid = heel + kFootLength * 0.5f;
  const float width = kLimb * 1.4f;
  const float sole = -kAnkle - 0.01f;
  // Thick white sole, the green upper, a toe cap and a high collar round the ankle.
  Bevel(m, {width + 0.01f, 0.05f, len}, 0.02f, {0, sole + 0.025f, mid}, kWhite);
  Bevel(m, {width, 0.1f, len - 0.03f}, 0.035f, {0, sole + 0.09f, mid - 0.005f}, kShoe);
  Bevel(m, {width * 0.9f, 0.07f, 0.08f}, 0.03f, {0, sole + 0.075f, heel + len - 0.05f}, kWhite);
  Bevel(m, {width * 0.95f, 0.12f, 0.12f}, 0.03f, {0, sole + 0.17f, heel + 0.06f}, kShoe);
  Box(m, {width * 0.97f, 0.025f, 0.125f}, {0, sole + 0.23f, heel + 0.06f}, kShoeTrim);
  // Laces across the top.
  for (int i = 0; i < 3; ++i) {
    Box(m, {width * 0.7f, 0.012f, 0.02f}, {0, sole + 0.145f, heel + 0.11f + 0.04f * static_cast<float>(i)}, kWhite);
  }
  // A gold bolt along the outer side and a small white wing at the heel.
  m.Append(
      *shapes::Extrude(
          {{0, 0.05f}, {0.05f, 0.05f}, {0.03f, 0.02f}, {0.09f, 0.02f}, {0.02f, -0.04f}, {0.035f, 0.0f}, {-0.01f, 0.0f}},
          0.01f, kShoeTrim),
      Trs({outside * (width * 0.5f + 0.004f), sole + 0.09f, mid - 0.03f}, {0, outside * 90.0f, 0}));
  m.Append(
      *shapes::Extrude({{0, 0}, {-0.12f, 0.07f}, {-0.16f, 0.03f}, {-0.1f, 0.01f}, {-0.13f, -0.02f}, {-0.04f, -0.03f}},
                       0.012f, kWhite),
      Trs({outside * (width * 0.5f + 0.008f), sole + 0.17f, heel + 0.03f}, {0, outside * 90.0f, 0}));
  return Finish(std::move(m));
}

// A horseshoe magnet gripped in the right hand, in the Hand bone's space (the wrist at the
// origin, the fingers along -y): the bend in the palm, the arms reaching on past the fingers.
MeshRef MagnetMesh() {
  Mesh m;
  const float half = 0.075f, thick = 0.05f, bendY = -0.09f;
  // The bend: a half ring of short bars round (0, bendY), open towards -y.
  constexpr int kBars = 6;
  for (int i = 0; i <= kBars; ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / kBars;  // 0 = right, pi = left
    const Vector3 at{half * std::cos(a), bendY + half * std::sin(a), 0};
    Box(m, {0.05f, thick, thick}, at, kMagnetRed, {0, 0, a * 57.29578f + 90.0f});
  }
  for (float s : {-1.0f, 1.0f}) {
    Box(m, {thick, 0.16f, thick}, {s * half, bendY - 0.08f, 0}, kMagnetRed);
  }
  return Finish(std::move(m));
}
// The magnet's two steel tips, lit brightly so the pull reads from far away.
MeshRef MagnetTipsMesh() {
  Mesh m;
  for (float s : {-1.0f, 1.0f}) Box(m, {0.054f, 0.05f, 0.054f}, {s * 0.075f, -0.195f, 0}, kSteel);
  return Finish(std::move(m));
}

// Twin-tank jetpack on the back, in the Back bone's space (the middle of the back at the
// origin, +z into the body, +y up).
MeshRef RocketMesh() {
  Mesh m;
  Bevel(m, {0.3f, 0.36f, 0.08f}, 0.03f, {0, 0.02f, -0.05f}, kDark);  // the harness plate
  for (float s : {-1.0f, 1.0f}) {
    const float x = s * 0.1f;
    Cyl(m, 0.085f, 0.4f, 10, {x, 0.02f, -0.16f}, kRocket);
    ConeAt(m, 0.085f, 0.12f, 10, {x, 0.28f, -0.16f}, kWhite);               // nose
    Cyl(m, 0.088f, 0.03f, 10, {x, 0.12f, -0.16f}, kWhite);                  // a stripe
    ConeAt(m, 0.07f, 0.08f, 10, {x, -0.22f, -0.16f}, kSteel, {180, 0, 0});  // nozzle, opening down
  }
  // Straps over the shoulders.
  for (float s : {-1.0f, 1.0f}) Box(m, {0.05f, 0.04f, 0.18f}, {s * 0.1f, 0.2f, 0.02f}, kDark);
  return Finish(std::move(m));
}
// The flames under the nozzles (unlit).
MeshRef RocketFlameMesh() {
  Mesh m;
  for (float s : {-1.0f, 1.0f}) {
    ConeAt(m, 0.06f, 0.26f, 8, {s * 0.1f, -0.39f, -0.16f}, kFlame, {180, 0, 0});
    ConeAt(m, 0.035f, 0.16f, 6, {s * 0.1f, -0.34f, -0.16f}, kFlameCore, {180, 0, 0});
  }
  return Finish(std::move(m));
}

// The hoverbike under the feet, in the Board bone's space (its top face where the soles are,
// the nose towards +z): a wide deck, a front cowl with the steering column and handlebar, rear
// fins.
MeshRef BikeMesh() {
  Mesh m;
  m.Append(
      *shapes::Extrude({{-0.3f, -0.75f}, {0.3f, -0.75f}, {0.34f, 0.2f}, {0.22f, 0.8f}, {-0.22f, 0.8f}, {-0.34f, 0.2f}},
                       0.12f, kBike),
      Trs({0, -0.06f, 0}, {90, 0, 0}));
  Box(m, {0.5f, 0.015f, 1.1f}, {0, 0.005f, -0.1f}, kDark);  // grip tape
  Bevel(m, {0.46f, 0.3f, 0.36f}, 0.08f, {0, 0.12f, 0.6f}, kBike);
  Bevel(m, {0.3f, 0.12f, 0.2f}, 0.04f, {0, 0.3f, 0.64f}, {0.3f, 0.55f, 0.9f, 1});  // windscreen
  // The column, leaning back towards the rider, and the bar across its top.
  Cyl(m, 0.035f, 0.95f, 8, {0, 0.58f, 0.5f}, kSteel, {-12, 0, 0});
  Cyl(m, 0.03f, 0.62f, 8, {0, 1.04f, 0.4f}, kSteel, {0, 0, 90});
  for (float s : {-1.0f, 1.0f}) Cyl(m, 0.04f, 0.12f, 8, {s * 0.29f, 1.04f, 0.4f}, kDark, {0, 0, 90});
  // Fins at the tail.
  for (float s : {-1.0f, 1.0f}) {
    m.Append(*shapes::Extrude({{0, 0}, {0.22f, 0}, {0.02f, 0.26f}}, 0.03f, kDark),
             Trs({s * 0.26f, 0.0f, -0.55f}, {0, -90, 0}));
  }
  return Finish(std::move(m));
}
// Its glowing pads underneath and the exhaust at the tail (unlit).
MeshRef BikeGlowMesh() {
  Mesh m;
  for (float z : {-0.45f, 0.45f}) Cyl(m, 0.18f, 0.04f, 12, {0, -0.14f, z}, kPad);
  Cyl(m, 0.08f, 0.05f, 10, {0, -0.02f, -0.77f}, kPad, {90, 0, 0});
  return Finish(std::move(m));
}

// ---- Templates -------------------------------------------------------------------------------

Handle<Object> Model(const char* name, const MeshRef& mesh, const MeshRef& glow) {
  Handle<Object> t = engine::World::Get().CreateTemplate(name);
  t->AddComponent<engine::MeshRenderer>(mesh, Mats().body);
  if (glow) engine::CreateObject("Glow", t)->AddComponent<engine::MeshRenderer>(glow, Mats().glow);
  return t;
}

std::vector<SetupItemBody> SneakerSetups(std::string_view bone) {
  std::vector<SetupItemBody> out = SetupsOnBone(bone);
  for (SetupItemBody& s : out) s.localScale = FootScale(s.codeBody);
  return out;
}

Handle<Object> BuildSneaker(const char* name, std::string_view bone, float outside, bool pulls) {
  static const MeshRef left = SneakerMesh(-1), right = SneakerMesh(1);
  Handle<Object> t = Model(name, outside < 0 ? left : right, nullptr);
  t->AddComponent<ItemAddHero>()->listSetup = SneakerSetups(bone);
  // The pair pulls as one: the coins come to the hero, not to a shoe, so one search is enough.
  if (pulls) t->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::sneaker;
  return t;
}

Handle<Object> BuildMagnet() {
  static const MeshRef mesh = MagnetMesh(), tips = MagnetTipsMesh();
  Handle<Object> t = Model("Magnet", mesh, tips);
  // Turned a little forwards so it points ahead of the swinging arm.
  t->AddComponent<ItemAddHero>()->listSetup = SetupsOnBone("Hand.R", {0, -0.02f, 0.02f}, {-20, 0, 0});
  t->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::magnet;
  return t;
}

Handle<Object> BuildRocket() {
  static const MeshRef mesh = RocketMesh(), flame = RocketFlameMesh();
  Handle<Object> t = Model("Rocket", mesh, flame);
  t->AddComponent<ItemAddHero>()->listSetup = SetupsOnBone("Back");
  return t;
}

Handle<Object> BuildBike() {
  static const MeshRef mesh = BikeMesh(), glow = BikeGlowMesh();
  Handle<Object> t = Model("Cable", mesh, glow);
  t->AddComponent<ItemAddHero>()->listSetup = SetupsOnBone("Board");
  return t;
}

// ---- Effects ---------------------------------------------------------------------------------

engine::ParticleSystem* Effect(const char* name, Handle<Object> parent, const Vector3& at, const Vector3& euler) {
  Handle<Object> o = engine::CreateObject(name, parent);
  o->SetLocalPosition(at);
  o->SetLocalEulerAngles(euler);
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->playOnEnable = false;
  p->Stop();
  return p;
}

}  // namespace

const PowerUpModels& BuildPowerUpModels() {
  static PowerUpModels cache;
  if (cache.itemShoeLeft && cache.itemShoeRight && cache.itemMagnet && cache.itemRocket && cache.itemCable)
    return cache;
  cache.itemShoeLeft = BuildSneaker("ShoeLeft", "Foot.L", -1, true);
  cache.itemShoeRight = BuildSneaker("ShoeRight", "Foot.R", 1, false);
  cache.itemMagnet = BuildMagnet();
  cache.itemRocket = BuildRocket();
  cache.itemCable = BuildBike();
  return cache;
}

PowerUpEffects BuildPowerUpEffects(Handle<Object> parent) {
  PowerUpEffects out;
  {
    // The holder turns with the screen's shape (RotateParticleSpeed: -120 degrees on the
    // 480 x 800 screen); the lines under it are turned the rest of the way round, so their +z
    // runs back past the hero towards the camera there.
    Handle<Object> holder = engine::CreateObject("SpeedLines", parent);
    holder->SetLocalPosition({0, 1.5f, 6});
    holder->AddComponent<RotateParticleSpeed>();
    engine::ParticleSystem* p = Effect("ParSpeedFly", holder, {0, 0, 0}, {0, 300, 0});
    p->loop = true;
    p->duration = 1;
    p->shape = engine::ParticleShape::Box;
    p->shapeBox = {9, 6, 2};
    p->emissionRate = 70;
    p->startLifetime = {0.35f, 0.6f};
    p->startSpeed = {28, 40};
    p->startSize = {0.04f, 0.07f};
    p->startColor = {{1, 1, 1, 0.55f}, {0.75f, 0.9f, 1, 0.8f}};
    p->colorOverLifeEnd = {1, 1, 1, 0};
    p->renderMode = engine::ParticleRenderMode::Stretched;
    p->lengthScale = 0.05f;
    p->blend = engine::BlendMode::Additive;
    p->maxParticles = 120;
    out.parSpeedFly = p->OwnerHandle();
  }
  {
    engine::ParticleSystem* p = Effect("ParReborn", parent, {0, 1, 0}, {0, 0, 0});
    p->loop = false;
    p->duration = 0.2f;
    p->shape = engine::ParticleShape::Sphere;
    p->shapeRadius = 0.6f;
    p->emissionRate = 0;
    p->bursts = {{0, 60}, {0.1f, 30}};
    p->startLifetime = {0.6f, 1.1f};
    p->startSpeed = {3, 7};
    p->startSize = {0.12f, 0.28f};
    p->startColor = {{1, 0.85f, 0.25f, 1}, {1, 1, 1, 1}};
    p->colorOverLifeEnd = {1, 1, 1, 0};
    p->sizeOverLifeEnd = 0.3f;
    p->gravityFactor = 0.15f;
    p->blend = engine::BlendMode::Additive;
    p->maxParticles = 120;
    out.parReborn = p->OwnerHandle();
  }
  {
    // Turned so the cone opens upwards from the board under the feet.
    engine::ParticleSystem* p = Effect("ParSkisCollider", parent, {0, 0.3f, 0.3f}, {-90, 0, 0});
    p->loop = false;
    p->duration = 0.1f;
    p->shape = engine::ParticleShape::Cone;
    p->shapeRadius = 0.5f;
    p->shapeAngle = 55;
    p->emissionRate = 0;
    p->bursts = {{0, 45}};
    p->startLifetime = {0.4f, 0.8f};
    p->startSpeed = {4, 9};
    p->startSize = {0.08f, 0.2f};
    p->startColor = {{0.3f, 0.8f, 1, 1}, {1, 1, 1, 1}};
    p->colorOverLifeEnd = {1, 1, 1, 0};
    p->gravityFactor = 1.0f;
    p->blend = engine::BlendMode::Additive;
    p->maxParticles = 60;
    out.parSkisCollider = p->OwnerHandle();
  }
  return out;
}

void EquipBoard(Handle<Object> board) {
  Object* b = board.Get();
  if (!b) return;
  if (!b->GetComponentPtr<MagnetController>()) b->AddComponent<MagnetController>()->typeMagnet = TypeMagnet::hoverboard;
  if (b->GetComponentPtr<PlaySparksSkis>()) return;
  auto sparks = [&](const char* name, float side) {
    // A short hot spray from the board's edge, out sideways and back along the track.
    engine::ParticleSystem* p = Effect(name, board, {side * 0.45f, 0.05f, -0.2f}, {0, side * 60.0f, 0});
    p->loop = false;
    p->duration = 0.35f;
    p->shape = engine::ParticleShape::Cone;
    p->shapeRadius = 0.1f;
    p->shapeAngle = 25;
    p->emissionRate = 90;
    p->startLifetime = {0.15f, 0.35f};
    p->startSpeed = {4, 8};
    p->startSize = {0.04f, 0.09f};
    p->startColor = {{1, 0.75f, 0.2f, 1}, {1, 1, 0.8f, 1}};
    p->colorOverLifeEnd = {1, 0.3f, 0, 0};
    p->gravityFactor = 0.6f;
    p->blend = engine::BlendMode::Additive;
    p->maxParticles = 40;
    return engine::HandleOf(p);
  };
  auto* play = b->AddComponent<PlaySparksSkis>();
  play->parLeft = sparks("SparksLeft", -1);
  play->parRight = sparks("SparksRight", 1);
}

}  // namespace content
