// The demo track scene.
#include "content/scenes/demo_track_scene.h"

#include <vector>

#include "content/ui/sample_dialog.h"
#include "content/world/city_kit.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/curved_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "game/core/modules.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::Vector3;

// Slides the pieces (and what stands on them) towards the camera and lays the one that passed
// behind it at the far end again, as the track generator will.
class DemoTrackScroller : public engine::ComponentT<DemoTrackScroller> {
 public:
  const char* TypeName() const override { return "DemoTrackScroller"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(pieces); }
  void LateUpdate() override {
    const float step = speed * engine::Time::DeltaTime();
    const float span = kDemoPieceLength * static_cast<float>(pieces.size());
    for (Handle<Object> p : pieces) {
      Object* o = p.Get();
      if (!o) continue;
      Vector3 at = o->LocalPosition();
      at.z -= step;
      if (at.z < -kDemoPieceLength) at.z += span;
      o->SetLocalPosition(at);
    }
  }
  float speed = 14.0f;
  std::vector<Handle<Object>> pieces;
};

class SpinY : public engine::ComponentT<SpinY> {
 public:
  const char* TypeName() const override { return "SpinY"; }
  void Update() override { GetObject().Rotate({0, degreesPerSecond * engine::Time::DeltaTime(), 0}); }
  float degreesPerSecond = 180.0f;
};

struct DemoTemplates {
  std::vector<Handle<Object>> pieces;
  std::vector<engine::MeshRef> trains;
  engine::MeshRef coin;
};

const DemoTemplates& Templates() {
  // Templates live under the engine's template root, which survives scene switches: build them
  // once, and again only if the world was reset under them (tests, benchmarks).
  static DemoTemplates t;
  if (!t.pieces.empty() && t.pieces.front()) return t;
  t = DemoTemplates{};
  for (int i = 0; i < 3; ++i) {
    t.pieces.push_back(
        TrackPieceTemplate("DemoPiece" + std::to_string(i), 101 + static_cast<uint64_t>(i) * 7919, kDemoPieceLength));
  }
  t.trains.push_back(TrainMesh({0.95f, 0.95f, 0.93f, 1}, {0.90f, 0.22f, 0.25f, 1}, 18));
  t.trains.push_back(TrainMesh({0.98f, 0.78f, 0.20f, 1}, {0.20f, 0.35f, 0.65f, 1}, 18));
  t.trains.push_back(TrainMesh({0.35f, 0.62f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}, 18));
  t.coin = CoinMesh();
  return t;
}

void AddShadow(Handle<Object> parent, const Vector3& at, const Vector3& size, float darkness) {
  Handle<Object> s = engine::CreateObject("Shadow", parent);
  s->SetLocalPosition(at);
  s->SetLocalScale(size);
  s->AddComponent<engine::BlobShadow>()->darkness = darkness;
}

void AddTrain(Handle<Object> piece, const engine::MeshRef& mesh, int lane, float z) {
  Handle<Object> train = engine::CreateObject("Train", piece);
  train->SetLayer(9);  // "RNX-Barrier"
  train->SetLocalPosition({static_cast<float>(lane) * kLaneWidth, 0.32f, z});
  train->AddComponent<engine::MeshRenderer>(mesh, Materials().world);
  AddShadow(train, {0, 0.02f, 0}, {4.2f, 1, 20}, 0.5f);
}

void AddCoins(Handle<Object> piece, const engine::MeshRef& mesh, int lane, float z0, int count) {
  for (int i = 0; i < count; ++i) {
    Handle<Object> coin = engine::CreateObject("Coin", piece);
    coin->SetLocalPosition({static_cast<float>(lane) * kLaneWidth, 1.2f, z0 + 2.5f * static_cast<float>(i)});
    coin->SetLocalEulerAngles({0, 18.0f * static_cast<float>(i), 0});
    auto* r = coin->AddComponent<engine::MeshRenderer>(mesh, Materials().coin);
    r->instanced = true;
    coin->AddComponent<SpinY>();
    AddShadow(coin, {0, -0.85f, 0}, {0.9f, 1, 0.9f}, 0.35f);
  }
}

void Atmosphere() {
  const Color horizon{0.80f, 0.90f, 0.99f, 1};
  engine::RenderSettings::SetSky(engine::Material::CreateSky({0.22f, 0.50f, 0.92f, 1}, horizon, {0.86f, 0.9f, 0.95f, 1}));
  engine::RenderSettings::SetFog(horizon, 70, 230);
  engine::RenderSettings::DisableHeightFog();
  engine::RenderSettings::SetLight({0.45f, -0.8f, 0.5f}, {0.62f, 0.58f, 0.52f, 1}, {0.52f, 0.54f, 0.62f, 1});
}

void SpeedLines(Handle<Object> camera) {
  Handle<Object> lines = engine::CreateObject("SpeedLines", camera);
  // Turned about, so the emitter's +z runs back past the camera.
  lines->SetLocalPosition({0, -1.5f, 40});
  lines->SetLocalEulerAngles({0, 180, 0});
  auto* ps = lines->AddComponent<engine::ParticleSystem>();
  ps->shape = engine::ParticleShape::Box;
  ps->shapeBox = {22, 12, 2};
  ps->space = engine::ParticleSpace::World;
  ps->startSpeed = {55, 75};
  ps->startLifetime = {0.7f, 0.9f};
  ps->startSize = {0.06f, 0.1f};
  ps->startColor = {{1, 1, 1, 0.35f}, {1, 1, 1, 0.6f}};
  ps->colorOverLifeStart = {1, 1, 1, 0};
  ps->colorOverLifeEnd = {1, 1, 1, 1};
  ps->emissionRate = 30;
  ps->renderMode = engine::ParticleRenderMode::Stretched;
  ps->lengthScale = 0.06f;
  ps->blend = engine::BlendMode::Additive;
  ps->maxParticles = 200;
}

// The menu and run music, until the main page plays it itself.
class DemoMusic : public engine::ComponentT<DemoMusic> {
 public:
  const char* TypeName() const override { return "DemoMusic"; }
  void Start() override {
    auto* source = GetObject().GetComponentPtr<engine::AudioSource>();
    if (!source || !Modules::audioBackgrond) return;
    source->SetClip(Modules::audioBackgrond);
    source->SetLoop(true);
    source->SetVolume(static_cast<float>(Modules::volumeBackground));
    source->Play();
  }
};

}  // namespace

void BuildDemoTrackScene() {
  const DemoTemplates& t = Templates();
  Atmosphere();

  Handle<Object> music = engine::CreateObject("Music");
  music->AddComponent<engine::AudioSource>();
  music->AddComponent<DemoMusic>();

  Handle<Object> curved = engine::CreateObject("CurvedWorld");
  auto* bend = curved->AddComponent<engine::CurvedWorld>();
  bend->bendX = 0.35f;
  bend->bendY = -0.45f;

  Handle<Object> cameraObject = engine::CreateObject("MainCamera");
  cameraObject->SetPosition({0, 7.2f, -11.0f});
  cameraObject->SetEulerAngles({13, 0, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->isMain = true;
  camera->fieldOfView = 62;
  camera->near = 0.5f;
  camera->far = 400;
  SpeedLines(cameraObject);

  Handle<Object> track = engine::CreateObject("Track");
  auto* scroller = track->AddComponent<DemoTrackScroller>();
  // The scene's own stream, so the layout is the same on every run and never touches the
  // game's generator.
  engine::Pcg32 r(2024, 5);
  for (int i = 0; i < kDemoPieceCount; ++i) {
    Handle<Object> piece = engine::Instantiate(t.pieces[static_cast<size_t>(i) % t.pieces.size()], track);
    piece->SetLocalPosition({0, 0, static_cast<float>(i) * kDemoPieceLength});
    scroller->pieces.push_back(piece);
    // Trains on the outer lanes; the middle one, under the camera, stays free for coins.
    const int trainLane = r.Below(2) == 0 ? -1 : 1;
    AddTrain(piece, t.trains[static_cast<size_t>(i) % t.trains.size()], trainLane, 6.0f);
    if (r.Below(2) == 0) AddTrain(piece, t.trains[static_cast<size_t>(i + 1) % t.trains.size()], -trainLane, -10.0f);
    AddCoins(piece, t.coin, 0, -15.0f, 10);
  }
  // The interface in the chosen language over the running track, until the real pages arrive.
  BuildSampleDialog(Modules::indexLanguage);
}

}  // namespace content
