// The mystery-box page (see open_box_view.h). Laid out on the 480 × 800 reference canvas: the
// three pills along the top, the 3D view in the upper middle with the aura behind it and the
// explosion over it, then the prize's amount and name in gold, its note, and the pulsing "tap"
// line near the bottom. A deep blue sky with a warm light behind the 3D view, so the purple box,
// the light blue key and the red board stand out on it, and the gold texts on the blue.
#include "content/ui/open_box_view.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "content/world/obstacle_kit.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/modules.h"

namespace content {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::TrackProperty;
using engine::Vector2;
using engine::Vector3;
using namespace view;

namespace {

constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};
// The 3D view's square on the canvas, and where its middle sits.
constexpr float kView = 440;
constexpr Vector2 kViewAt{0, 70};
constexpr int kTarget = 704;  // picture pixels across: sharp at 540 wide
constexpr Color kSky{0.10f, 0.28f, 0.70f, 1};
constexpr Color kSkyLight{1.0f, 0.96f, 0.78f, 0.9f};
constexpr Color kGoldLight{1.0f, 0.86f, 0.30f, 1};

engine::Text* Pill(const char* name, Handle<Object> parent, Vector2 at, const engine::SpriteRef& icon,
                   const engine::FontRef& font) {
  constexpr Vector2 size{142, 44};
  Handle<Object> pill = Anchored(name, parent, kTop, kCentre, at, size);
  RoundedFill(pill, size.y / 2, palette::kPill);
  Picture(Anchored("Icon", pill, {0, 0.5f}, kCentre, {size.y / 2, 0}, {size.y - 4, size.y - 4}), icon);
  return ShadowText("Text", pill, {0, 0.5f}, {0, 0.5f}, {size.y + 2, 1}, {size.x - size.y - 10, size.y - 4}, "0", font,
                    26, TextAnchor::MiddleCenter, palette::kInk, 2);
}

// A controller whose default state plays `idle` (looping) and whose "TriOpen" plays `open`
// once, then `after` (looping) when given.
engine::ControllerRef OpenController(engine::ClipRef idle, engine::ClipRef open, engine::ClipRef after = {}) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddState("Idle", std::move(idle));
  c->AddState("Open", std::move(open), engine::WrapMode::Once);
  c->AddAnyStateTransition("Open", "TriOpen");
  if (after) {
    c->AddState("Turn", std::move(after), engine::WrapMode::Loop);
    c->AddTransition("Open", "Turn", {}, 1.0f);
  }
  return c;
}

// The box: the pickup's purple box, larger, rocking gently until it is tapped; then it
// swells, shakes and shrinks away (the page destroys it after 0.4 s).
Handle<Object> BoxTemplate() {
  Handle<Object> box = engine::World::Get().CreateTemplate("MysteryBox");
  Handle<Object> model = engine::CreateObject("Model", box);
  model->SetLocalScale({1.7f, 1.7f, 1.7f});
  model->AddComponent<engine::MeshRenderer>(ItemMesh(TypeItems::mysteryBox), KitMaterials().world);

  auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.6f, engine::WrapMode::Loop);
  idle->AddTrack("Model", TrackProperty::LocalEulerAngles)
      .Key(0, Vector3{-8, -14, 0})
      .Key(0.8f, Vector3{-8, 14, 0})
      .Key(1.6f, Vector3{-8, -14, 0});
  idle->AddTrack("Model", TrackProperty::LocalPosition)
      .Key(0, Vector3{0, 0, 0})
      .Key(0.4f, Vector3{0, 0.12f, 0})
      .Key(0.8f, Vector3{0, 0, 0})
      .Key(1.2f, Vector3{0, 0.12f, 0})
      .Key(1.6f, Vector3{0, 0, 0});
  auto open = std::make_shared<engine::AnimationClip>("Open", 0.4f, engine::WrapMode::Once);
  open->AddTrack("Model", TrackProperty::LocalScale)
      .Key(0, Vector3{1.7f, 1.7f, 1.7f})
      .Key(0.22f, Vector3{2.3f, 2.0f, 2.3f})
      .Key(0.4f, Vector3{0.2f, 0.2f, 0.2f});
  open->AddTrack("Model", TrackProperty::LocalEulerAngles)
      .Key(0, Vector3{-8, 0, 0})
      .Key(0.08f, Vector3{-8, 0, 12})
      .Key(0.16f, Vector3{-8, 0, -12})
      .Key(0.24f, Vector3{-8, 0, 10})
      .Key(0.32f, Vector3{-8, 0, -6})
      .Key(0.4f, Vector3{-8, 0, 0});
  static const engine::ControllerRef controller = OpenController(idle, open);
  box->AddComponent<engine::Animator>()->SetController(controller);
  return box;
}

// The aura: slow-turning rays and a warm glow, shut (scale 0) until the prize is out.
Handle<Object> AuraTemplate() {
  Handle<Object> aura = engine::World::Get().CreateTemplate("EffectAura");
  aura->AddComponent<engine::RectTransform>()->sizeDelta = {kView, kView};
  Handle<Object> rays = Rect("Rays", aura, {0, 0}, {kView, kView});
  for (int i = 0; i < 8; ++i) {
    Handle<Object> ray = Rect(("Ray" + std::to_string(i)).c_str(), rays, {0, 0}, {40, kView * 1.02f});
    ray->SetLocalEulerAngles({0, 0, 22.5f * static_cast<float>(i)});
    Picture(ray, {}, {1, 0.97f, 0.80f, 0.17f})->keepRatio = false;
  }
  Picture(Rect("Glow", aura, {0, 0}, {kView * 0.95f, kView * 0.95f}), Icons().glow, {1, 0.84f, 0.25f, 0.85f})
      ->keepRatio = false;

  const Vector3 shut{0, 0, 0}, full{1, 1, 1};
  auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.1f, engine::WrapMode::Loop);
  idle->AddTrack("", TrackProperty::LocalScale).Key(0, shut);
  auto open = std::make_shared<engine::AnimationClip>("Open", 0.3f, engine::WrapMode::Once);
  open->AddTrack("", TrackProperty::LocalScale).Key(0, shut).Key(0.2f, Vector3{1.12f, 1.12f, 1}).Key(0.3f, full);
  auto turn = std::make_shared<engine::AnimationClip>("Turn", 12.0f, engine::WrapMode::Loop);
  turn->AddTrack("", TrackProperty::LocalScale).Key(0, full);
  turn->AddTrack("Rays", TrackProperty::LocalEulerAngles).Key(0, Vector3{0, 0, 0}).Key(12.0f, Vector3{0, 0, 360});
  static const engine::ControllerRef controller = OpenController(idle, open, turn);
  aura->AddComponent<engine::Animator>()->SetController(controller);
  return aura;
}

// The explosion: a white-gold flash, a ring and eight sparks flying out, gone in 0.6 s.
Handle<Object> ExplosionTemplate() {
  Handle<Object> burst = engine::World::Get().CreateTemplate("EffectExplosion");
  burst->AddComponent<engine::RectTransform>()->sizeDelta = {120, 120};
  const IconAtlas& icons = Icons();
  Picture(Rect("Flash", burst, {0, 0}, {160, 160}), icons.glow, {1, 1, 0.9f, 1})->keepRatio = false;
  Picture(Rect("Ring", burst, {0, 0}, {120, 120}), icons.ring, kGoldLight)->keepRatio = false;
  constexpr float kSeconds = 0.6f;
  auto clip = std::make_shared<engine::AnimationClip>("Burst", kSeconds, engine::WrapMode::Once);
  clip->AddTrack("Flash", TrackProperty::LocalScale)
      .Key(0, Vector3{0.3f, 0.3f, 1})
      .Key(kSeconds, Vector3{3.4f, 3.4f, 1});
  clip->AddTrack("Flash", TrackProperty::Color).Key(0, Color{1, 1, 0.9f, 1}).Key(kSeconds, Color{1, 0.8f, 0.3f, 0});
  clip->AddTrack("Ring", TrackProperty::LocalScale).Key(0, Vector3{0.2f, 0.2f, 1}).Key(kSeconds, Vector3{3.6f, 3.6f, 1});
  clip->AddTrack("Ring", TrackProperty::Color).Key(0, kGoldLight).Key(kSeconds, Color{1, 0.86f, 0.3f, 0});
  for (int i = 0; i < 8; ++i) {
    const std::string name = "Spark" + std::to_string(i);
    Handle<Object> spark = Rect(name.c_str(), burst, {0, 0}, {26, 26});
    spark->AddComponent<FollowLocalPosition>();
    const Color tint = i % 2 ? Color{1, 0.55f, 0.85f, 1} : kGoldLight;
    Picture(spark, icons.disc, tint)->keepRatio = false;
    const float a = 0.7853982f * static_cast<float>(i) + 0.39f;
    const Vector3 out{std::cos(a) * 210, std::sin(a) * 210, 0};
    clip->AddTrack(name, TrackProperty::LocalPosition).Key(0, Vector3{0, 0, 0}).Key(kSeconds, out);
    clip->AddTrack(name, TrackProperty::Color).Key(0, tint).Key(kSeconds, Color{tint.r, tint.g, tint.b, 0});
  }
  static const engine::ControllerRef controller = [clip] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Burst", clip, engine::WrapMode::Once);
    return c;
  }();
  burst->AddComponent<engine::Animator>()->SetController(controller);
  return burst;
}

// The "tap" line breathes, so the page never looks stuck.
void Breathe(engine::Text* text) {
  auto clip = std::make_shared<engine::AnimationClip>("Breathe", 1.2f, engine::WrapMode::Loop);
  clip->AddTrack("", TrackProperty::LocalScale)
      .Key(0, Vector3{1, 1, 1})
      .Key(0.6f, Vector3{1.08f, 1.08f, 1})
      .Key(1.2f, Vector3{1, 1, 1});
  static const engine::ControllerRef controller = [clip] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Breathe", clip, engine::WrapMode::Loop);
    return c;
  }();
  text->GetObject().AddComponent<engine::Animator>()->SetController(controller);
}

}  // namespace

OpenBoxView BuildOpenBoxView(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  OpenBoxView v;
  const PageShell shell = MakePageShell("ContainOpenBox", kOpenBoxSortOrder, kSky);
  v.root = shell.root;
  v.mainCamera = shell.mainCamera;
  Handle<Object> band = Anchored("Band", v.root, kTop, kTop, {0, 0}, {480, 80});
  band->AddComponent<engine::Image>()->SetColor(palette::kHeader);
  Picture(Anchored("Light", v.root, kCentre, kCentre, kViewAt, {620, 620}), icons.glow, kSkyLight)->keepRatio = false;

  // The whole page takes the tap; everything drawn over it lets touches through.
  Handle<Object> tap = Stretched("TapScene", v.root);
  tap->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  v.tapScene = HandleOf(tap->AddComponent<engine::Button>());

  v.textCoin = HandleOf(Pill("Coins", v.root, {-156, -40}, icons.coin, fonts.a));
  v.textKey = HandleOf(Pill("Keys", v.root, {0, -40}, icons.key, fonts.a));
  v.textBox = HandleOf(Pill("Boxes", v.root, {156, -40}, icons.mysteryBox, fonts.a));

  v.auraParent = Anchored("ContainEffectAura", v.root, kCentre, kCentre, kViewAt, {kView, kView});

  // ---- The 3D view: the stage's camera draws the box and the prize into a clear picture ----
  auto target = engine::RenderTexture::Create(kTarget, kTarget);
  Handle<Object> picture = Anchored("BoxView", v.root, kCentre, kCentre, kViewAt, {kView, kView});
  auto* image = picture->AddComponent<engine::Image>();
  image->SetSprite(
      engine::Sprite::Create(target, {0, 0, static_cast<float>(kTarget), static_cast<float>(kTarget)}, {0.5f, 0.5f}));
  image->raycastTarget = false;
  v.explosionParent = Anchored("ContainEffectExplosion", v.root, kCentre, kCentre, kViewAt, {kView, kView});

  v.stage = engine::CreateObject("OpenBoxStage");
  v.stage->SetActive(false);
  v.stage->SetPosition(kOpenBoxStage);
  Handle<Object> cameraObject = engine::CreateObject("BoxCamera", v.stage);
  // From in front and a little above, as the player sees a pickup on the track.
  cameraObject->SetLocalPosition({0, 1.3f, -6.4f});
  cameraObject->SetLocalEulerAngles({10, 0, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->target = target;
  camera->clear = engine::CameraClear::Color;
  camera->backgroundColor = {0, 0, 0, 0};
  camera->fieldOfView = 34;
  camera->near = 3;
  camera->far = 10;
  camera->cullingMask = 1u << 0;
  camera->depth = -1;
  v.pointBox = engine::CreateObject("PointBox", v.stage);
  v.itemBonus = engine::CreateObject("ItemBonus", v.stage);
  {
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.1f, engine::WrapMode::Loop);
    auto open = std::make_shared<engine::AnimationClip>("Open", 0.35f, engine::WrapMode::Once);
    open->AddTrack("", TrackProperty::LocalScale)
        .Key(0, Vector3{0.1f, 0.1f, 0.1f})
        .Key(0.22f, Vector3{1.2f, 1.2f, 1.2f})
        .Key(0.35f, Vector3{1, 1, 1});
    open->AddTrack("", TrackProperty::LocalPosition).Key(0, Vector3{0, -0.6f, 0}).Key(0.35f, Vector3{0, 0, 0});
    static const engine::ControllerRef controller = OpenController(idle, open);
    v.itemBonus->AddComponent<engine::Animator>()->SetController(controller);
  }

  // ---- The prize's texts and the tap line ----
  v.textTitleItem = HandleOf(ShadowText("TextTitleItem", v.root, kCentre, kCentre, {0, -184}, {450, 64}, "", fonts.a,
                                        44, TextAnchor::MiddleCenter, palette::kGold, 3));
  // A note may take two lines, so it is a plain label (the shadowed ones shrink to one line).
  engine::Text* note = Label(Anchored("TextNoteItem", v.root, kCentre, kCentre, {0, -252}, {430, 86}), "", fonts.b, 22,
                             TextAnchor::MiddleCenter, palette::kInk);
  note->wrap = true;
  // Tall scripts (Arabic) would otherwise push the second line onto the tap line.
  note->lineSpacing = 0.85f;
  v.textNoteItem = HandleOf(note);
  engine::Text* status = ShadowText("TextStatus", v.root, {0.5f, 0}, kCentre, {0, 46}, {440, 60}, "", fonts.a, 36,
                                    TextAnchor::MiddleCenter, palette::kInk, 3);
  Breathe(status);
  v.textStatus = HandleOf(status);

  v.mysteryBox = BoxTemplate();
  v.effectAura = AuraTemplate();
  v.effectExplosion = ExplosionTemplate();
  v.root->SetActive(false);
  return v;
}

}  // namespace content
