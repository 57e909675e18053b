// Builds the main scene: sky and light, the curved world and its wander, the track's camera
// with the turning sky and the main page.
#include "content/scenes/main_scene.h"

#include <memory>
#include <string>

#include "content/anim/camera_clips.h"
#include "content/characters/character_kit.h"
#include "content/characters/chaser_setup.h"
#include "content/characters/hero_setup.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/main_page.h"
#include "content/track/track_data.h"
#include "content/tuning.h"
#include "content/ui/ui_kit.h"
#include "content/world/city_kit.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/curved_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/progression/skis_controller.h"
#include "game/runner/camera_controller.h"
#include "game/runner/hero_controller.h"
#include "game/track/change_height_fog.h"
#include "game/track/check_active_main.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/curved_controller.h"
#include "game/track/rotate_sky_box.h"
#include "game/track/terrain_controller.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::Vector3;

// Tools only: the run starts the frame after the menu track is laid.
class StartRunAfterLaying : public engine::ComponentT<StartRunAfterLaying> {
 public:
  const char* TypeName() const override { return "StartRunAfterLaying"; }
  // As a tap on the menu does, without the tap's sound: the intro plays, then the run.
  void Update() override {
    if (PageMainGame* page = PageMainGame::Find()) page->ClickPlayGame(false);
    engine::Destroy(GetObject().Self());
  }
};

// Where the haze starts and where nothing is left to see, metres ahead.
constexpr float kFogStart = 70, kFogEnd = 230;

void Atmosphere() {
  const Color horizon{0.80f, 0.90f, 0.99f, 1};
  engine::RenderSettings::SetSky(
      engine::Material::CreateSky({0.22f, 0.50f, 0.92f, 1}, horizon, {0.86f, 0.9f, 0.95f, 1}));
  engine::RenderSettings::SetFog(horizon, kFogStart, kFogEnd);
  engine::RenderSettings::DisableHeightFog();
  engine::RenderSettings::SetLight({0.45f, -0.8f, 0.5f}, {0.62f, 0.58f, 0.52f, 1}, {0.52f, 0.54f, 0.62f, 1});
}

// The far city at the end of the track: towers fading into the fog, so the world never ends in
// empty sky. Hidden on the bonus roads, which run above it.
Handle<Object> FakeCity() {
  auto mesh = std::make_shared<engine::Mesh>();
  uint32_t r = 12345;
  auto next = [&r] {
    r = r * 1664525u + 1013904223u;
    return static_cast<float>(r >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 34; ++i) {
    const float x = -170.0f + static_cast<float>(i) * 10.0f + next() * 4.0f;
    const float h = 18.0f + next() * 46.0f;
    const float w = 7.0f + next() * 5.0f;
    const float shade = 0.72f + next() * 0.12f;
    mesh->Append(*engine::shapes::Box({w, h, 6}, {shade * 0.86f, shade * 0.9f, shade, 1}),
                 engine::Trs({x, h / 2 - 6, 0}));
  }
  Handle<Object> city = engine::CreateObject("FakeCity");
  city->SetPosition({0, 0, 320});
  city->AddComponent<engine::MeshRenderer>(mesh, Materials().world);
  return city;
}

Handle<Object> BadgeTemplate() {
  Handle<Object> badge = engine::World::Get().CreateTemplate("EffectAvatar");
  auto* rt = badge->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {260, 64};
  rt->anchoredPosition = {0, 140};
  RoundedFill(badge, 20, {0.10f, 0.14f, 0.34f, 0.92f});
  Handle<Object> avatar = Rect("Avatar", badge, {-98, 0}, {52, 52});
  avatar->AddComponent<engine::Image>();
  Handle<Object> name = Rect("TextHighScore", badge, {30, 0}, {190, 56});
  Label(name, "", FontsOf(Modules::indexLanguage).a, 24, engine::TextAnchor::MiddleLeft, {1, 0.92f, 0.4f, 1});
  return badge;
}

}  // namespace

void BuildMainScene() {
  const TrackData& track = Track();
  Atmosphere();

  Handle<Object> curved = engine::CreateObject("CurvedWorld");
  auto* bend = curved->AddComponent<engine::CurvedWorld>();
  bend->bendX = 0.35f;
  bend->bendY = -0.45f;
  // In a run the bend wanders: the track swings to either side and dips more or less, never so
  // far that the lanes ahead leave the view or the far city rises above the horizon.
  auto* wander = curved->AddComponent<CurvedController>();
  wander->minXBend = -0.9f;
  wander->maxXBend = 0.9f;
  wander->minYBend = -0.75f;
  wander->maxYBend = -0.2f;
  wander->minXBias = -3.0f;
  wander->maxXBias = 3.0f;
  wander->minYBias = -3.0f;
  wander->maxYBias = 1.0f;
  // The player may have switched the bend off in the settings.
  curved->SetActive(Modules::curvedWorld == 1);

  // The pieces show while the world does: the pool follows this object's activity.
  Handle<Object> world = engine::CreateObject("World");
  world->AddComponent<CheckActiveMain>();

  Handle<Object> overlay = engine::CreateObject("ContainEffectAvatar");
  overlay->AddComponent<engine::Canvas>()->sortOrder = 20;

  Handle<Object> cameraObject = engine::CreateObject("MainCamera");
  cameraObject->SetPosition(tuning::kMenuCameraPosition);
  cameraObject->SetEulerAngles(tuning::kMenuCameraAngles);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->isMain = true;
  camera->fieldOfView = tuning::kCameraFieldOfView;
  camera->near = 0.5f;
  camera->far = 400;

  auto* terrain = cameraObject->AddComponent<TerrainController>();
  terrain->listIndexScenesNormal = track.scenes.NormalIndices();
  terrain->listIndexScenesBonus = track.scenes.BonusIndices();
  terrain->maxShowTerrainFront = tuning::kPiecesOnShow;
  terrain->maxShowTerrainBack = tuning::kPiecesOnShow;
  terrain->numEditSpeed = tuning::kTrackMetresPerSpeed;
  terrain->pointBySpeed = tuning::kPointsPerMetre;
  terrain->timeChangeSpeed = tuning::kSpeedStepSeconds;
  terrain->stepSpeedMove = tuning::kSpeedStep;
  terrain->destanShowMore = tuning::kRecycleBehind;
  terrain->effectAvatar = BadgeTemplate();
  terrain->containEffectAvatar = overlay;

  // The intro swings the camera from its menu view to the run view; then it follows the hero.
  cameraObject->AddComponent<engine::Animator>()->SetController(MakeCameraIntroController());
  auto* follow = cameraObject->AddComponent<CameraController>();
  follow->originPoint = tuning::kRunCameraPosition;
  follow->originAngle = tuning::kRunCameraAngles;

  // The balloon flight's thinning fog, off until a flight; the far city shares the world's opaque
  // material, so it keeps its colour.
  auto* heightFog = cameraObject->AddComponent<ChangeHeightFog>();
  heightFog->fogOrigin = {kFogStart, kFogEnd};
  heightFog->SetEnabled(false);

  // The sky turns slowly, its clouds drifting round the horizon.
  cameraObject->AddComponent<RotateSkyBox>()->myMatSky = engine::RenderSettings::Sky();

  cameraObject->AddComponent<engine::AudioSource>();
  MainPageParts parts;
  parts.fakeCity = FakeCity();
  parts.curvedWorld = curved;
  parts.policeCar = BuildPoliceCarTemplate();
  parts.enemyLeft = ChaserUseTemplate();
  BuildMainPage(cameraObject, parts);
}

void BuildMainSceneWithReadyPool(bool running) {
  Handle<Object> pool = BuildTrackPool({});
  auto* build = pool->GetComponentPtr<CreatePoolTerrains>();
  build->CallStart();
  while (build->GetPercent() < 1.0f) build->FixedUpdate();
  Modules::poolTerrains = pool;
  // What the loading scene registers: the heroes and boards the menu can show.
  if (Modules::listHeroUse.empty()) Modules::listHeroUse = HeroUseTemplates();
  if (Modules::listSkisUse.empty()) Modules::listSkisUse = SkisUseTemplates();
  if (running) Modules::gameGuide = "NO";
  engine::World::Get().BeginBatch();
  BuildMainScene();
  engine::World::Get().EndBatch();
  if (running) engine::CreateObject("StartRun")->AddComponent<StartRunAfterLaying>();
}

}  // namespace content
