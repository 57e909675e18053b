// Filling a hero component from the character kit: the field names of the kit's clip set are
// the component's own, so one table ties each name to its member.
#include "content/characters/hero_setup.h"

#include <string_view>

#include "content/characters/hero_tuning.h"
#include "content/characters/power_up_models.h"
#include "content/world/obstacle_kit.h"
#include "engine/anim/clip_binding.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "game/progression/skis_controller.h"
#include "game/runner/check_use_skis.h"
#include "game/track/shadow_fixed.h"

namespace content {
namespace {

// Turns the character and board templates into prefabs the game can use. The hero path adds a
// HeroController where none exists, copies the model's references and clips into it, applies the
// tuning, hangs a board on the back and then makes three still copies in fixed poses. Two tables
// of names and member pointers drive the clip copying, one for single clips and one for lists. The
// hero list is kept in a static and reused while its first prefab is alive, whereas the board list
// is built anew on each call.
struct SingleField {
  std::string_view name;
  HeroController::ClipRef HeroController::*field;
};
struct ListField {
  std::string_view name;
  HeroController::ClipList HeroController::*field;
};

// clang-format off
#define VX_ONE(f) SingleField{#f, &HeroController::f}
#define VX_LIST(f) ListField{#f, &HeroController::f}
constexpr SingleField kSingles[] = {
    VX_ONE(aniIdleMenu),        VX_ONE(aniActionMenu),         VX_ONE(aniOhNoMenu),
    VX_ONE(aniRunNormal),       VX_ONE(aniRunMagnet),          VX_ONE(aniRunSkis),
    VX_ONE(aniRunSkisMagnet),   VX_ONE(aniRunRocket),          VX_ONE(aniRunRocketMagnet),
    VX_ONE(aniRunCable),        VX_ONE(aniRunCableMagnet),     VX_ONE(aniRunJumper),
    VX_ONE(aniRunBonus),        VX_ONE(aniFallNormal),         VX_ONE(aniFallMagnet),
    VX_ONE(aniFallSkis),        VX_ONE(aniFallSkisMagnet),     VX_ONE(aniFallRocket),
    VX_ONE(aniFallCable),       VX_ONE(aniFallJumper),         VX_ONE(aniLeftNormal),
    VX_ONE(aniLeftMagnet),      VX_ONE(aniLeftSkis),           VX_ONE(aniLeftSkisMagnet),
    VX_ONE(aniLeftRocket),      VX_ONE(aniLeftRocketMagnet),   VX_ONE(aniRightNormal),
    VX_ONE(aniRightMagnet),     VX_ONE(aniRightSkis),          VX_ONE(aniRightSkisMagnet),
    VX_ONE(aniRightRocket),     VX_ONE(aniRightRocketMagnet),  VX_ONE(aniCallSkis),
    VX_ONE(aniMoveUp),          VX_ONE(aniMoveDown),           VX_ONE(aniDriver),
    VX_ONE(aniSideLeft),        VX_ONE(aniSideRight),          VX_ONE(aniLeftSkisWall),
    VX_ONE(aniRightSkisWall),   VX_ONE(aniLeftSkisWallMagnet), VX_ONE(aniRightSkisWallMagnet),
    VX_ONE(aniDieFront),        VX_ONE(aniDieBack),            VX_ONE(aniDieBackScene),
    VX_ONE(aniDieCatch),
};
// Members holding several clips belong here; a clip member in neither table is not touched by
// ApplyHeroClips.
constexpr ListField kLists[] = {
    VX_LIST(aniJumpNormal),      VX_LIST(aniJumpPower),      VX_LIST(aniJumpMagnet),
    VX_LIST(aniJumpMagnetPower), VX_LIST(aniJumpSkis),       VX_LIST(aniJumpSkisPower),
    VX_LIST(aniJumpSkisMagnet),  VX_LIST(aniJumpSkisMagnetPower), VX_LIST(aniLeftCable),
    VX_LIST(aniLeftCableMagnet), VX_LIST(aniRightCable),     VX_LIST(aniRightCableMagnet),
    VX_LIST(aniDownNormal),      VX_LIST(aniDownMagnet),     VX_LIST(aniDownSkis),
    VX_LIST(aniDownSkisMagnet),
};
// clang-format on
#undef VX_ONE
#undef VX_LIST

}  // namespace

// Returns the number of members filled, not of clips: a list of three clips adds one, and a set
// that covers both tables gives 62. A name the set lacks leaves its member as it was.
int ApplyHeroClips(HeroController& hero, const ClipSet& clips) {
  int filled = 0;
  for (const SingleField& f : kSingles) {
    if (engine::ClipRef clip = clips.First(f.name)) {
      // Member access binds tighter than .*, so this reads as hero.*(f.field).
      hero.*f.field = std::move(clip);
      ++filled;
    }
  }
  for (const ListField& f : kLists) {
    const std::vector<engine::ClipRef>& list = clips.Get(f.name);
    // Skipping an empty list keeps the clips the member already holds, where assign would clear
    // them.
    if (list.empty()) continue;
    (hero.*f.field).assign(list.begin(), list.end());
    ++filled;
  }
  return filled;
}

// Overwrites the references unconditionally, but a model without a clip set leaves the hero's
// clips alone.
void ApplyHeroModel(HeroController& hero, const CharacterModel& model) {
  hero.idHero = model.idHero;
  hero.codeBody = model.codeBody;
  hero.pointCheckRay = model.pointCheckRay;
  hero.pointShowHero = model.pointShowHero;
  hero.myCollider = model.myCollider;
  hero.aniHero = model.aniHero;
  if (model.clips) ApplyHeroClips(hero, *model.clips);
}

namespace {

// A still copy of the figure in one moment of a clip (the pages show it): no hero, no body, no
// colliders, only the drawn figure, under the template root like the hero itself.
engine::Handle<engine::Object> PoseModel(engine::Handle<engine::Object> figure, const engine::ClipRef& clip, float at,
                                         const char* name) {
  // The copy carries whatever the figure holds at this moment, hence the removals below.
  engine::Handle<engine::Object> pose = engine::Instantiate(figure, engine::World::Get().TemplateRoot());
  pose->SetName(figure->Name() + name);
  std::vector<engine::Object*> parts{pose.Get()};
  // The vector grows while it is walked, so the loop goes by index; a range-for would break when
  // push_back reallocates. Children join the end, which gathers the whole tree level by level.
  for (size_t i = 0; i < parts.size(); ++i) {
    for (engine::Object* child : parts[i]->ChildrenView()) parts.push_back(child);
  }
  for (engine::Object* part : parts) {
    for (auto c : part->GetComponents<engine::Collider>()) engine::DestroyComponent(c);
    for (auto b : part->GetComponents<engine::Body>()) engine::DestroyComponent(b);
  }
  for (auto h : pose->GetComponents<HeroController>()) engine::DestroyComponent(h);
  if (clip) {
    engine::anim_detail::ClipBinding binding;
    binding.Bind(*pose, *clip);
    // The at argument is a fraction of the clip: 0.5 of a two-second clip samples it at one
    // second, and 1.0 takes its end.
    binding.Sample(*clip, clip->Length() * at);
  }
  return pose;
}

// A board carried upright on the back while boards are owned and none is ridden: the first
// board's look, smaller, hanging behind the back bone.
void AddBackBoard(engine::Object& prefab, const CharacterModel& model) {
  // The component doubles as the mark that this prefab has been handled, so a second call adds no
  // second board.
  if (prefab.GetComponentPtr<CheckUseSkis>()) return;
  auto* check = prefab.AddComponent<CheckUseSkis>();
  check->boneControllSkis = model.boneBoard;
  const std::vector<BoardTemplate>& boards = BuildBoardTemplates();
  // CheckUseSkis stays on the prefab even when there is no back bone or no board mesh; only
  // meshShowSkis is left unset. The empty test must come before front().
  if (model.boneBack.IsNull() || boards.empty() || !boards.front().mesh) return;
  engine::Handle<engine::Object> back = engine::CreateObject("SkisBack", model.boneBack);
  back->SetLocalPosition({0.0f, 0.05f, -0.28f});
  back->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  back->SetLocalScale({0.7f, 0.7f, 0.7f});
  back->AddComponent<engine::MeshRenderer>(boards.front().mesh, boards.front().material);
  check->meshShowSkis = back;
}

// On the menu and the run the shadow stays on the ground (the track, a train's roof) while the
// hero jumps or flies: a copy of the figure's own disc, placed by ShadowFixed. Added after the
// still poses are copied, which keep the disc under their feet.
void AddGroundShadow(engine::Object& prefab, const CharacterModel& model) {
  if (prefab.GetComponentPtr<ShadowFixed>()) return;
  engine::Handle<engine::Object> disc = engine::World::Get().CreateTemplate(prefab.Name() + "Shadow");
  if (const engine::Object* own = model.shadow.Get()) disc->SetLocalScale(own->LocalScale());
  disc->AddComponent<engine::BlobShadow>();
  auto* shadow = prefab.AddComponent<ShadowFixed>();
  shadow->fakeShadow = disc;
  shadow->pointRaycast = model.pointCheckRay;
  shadow->colliderAllow = engine::LayerMask("RNX-Terrain", "RNX-Barrier");
  shadow->figureShadow = model.shadow;
}

// The balloon the hero hangs from in a balloon flight: hidden on the template, so every copy
// carries its own and a flight makes nothing.
void AddHotAirBalloon(engine::Object& prefab, HeroController& hero) {
  if (hero.myHotAirBalloon) return;
  engine::Handle<engine::Object> balloon = engine::CreateObject("HotAirBalloon", prefab.Self());
  balloon->SetLocalPosition(HeroController::kBalloonHang);
  balloon->AddComponent<engine::MeshRenderer>(HotAirBalloonMesh(), KitMaterials().world);
  balloon->SetActive(false);
  hero.myHotAirBalloon = balloon;
}

}  // namespace

const std::vector<engine::Handle<engine::Object>>& HeroUseTemplates() {
  static std::vector<engine::Handle<engine::Object>> heroes;
  if (!heroes.empty() && heroes.front()) return heroes;
  heroes.clear();
  for (const HeroTemplate& t : BuildCharacterTemplates()) {
    engine::Object* prefab = t.prefab.Get();
    if (!prefab) continue;
    auto* hero = prefab->GetComponentPtr<HeroController>();
    if (!hero) hero = prefab->AddComponent<HeroController>();
    if (const auto* model = prefab->GetComponentPtr<CharacterModel>()) ApplyHeroModel(*hero, *model);
    // What the characters page shows: the price and which description is this character's.
    hero->costHero = t.costHero;
    hero->noteHero = t.noteHero;
    hero_tuning::ApplyHeroTuning(*hero);
    if (const auto* model = prefab->GetComponentPtr<CharacterModel>()) AddBackBoard(*prefab, *model);
    // Dazed after a crash (the leaderboard after a run), cheering and slumped (the race result).
    hero->modelIdelStun = PoseModel(t.prefab, hero->aniDieBack, 1.0f, "Stun");
    hero->modelIdelWin = PoseModel(t.prefab, hero->aniActionMenu, 0.5f, "Win");
    hero->modelIdelLose = PoseModel(t.prefab, hero->aniOhNoMenu, 0.5f, "Lose");
    if (const auto* model = prefab->GetComponentPtr<CharacterModel>()) AddGroundShadow(*prefab, *model);
    AddHotAirBalloon(*prefab, *hero);
    heroes.push_back(t.prefab);
  }
  return heroes;
}

std::vector<engine::Handle<engine::Object>> SkisUseTemplates() {
  std::vector<engine::Handle<engine::Object>> boards;
  for (const BoardTemplate& t : BuildBoardTemplates()) {
    engine::Object* prefab = t.prefab.Get();
    if (!prefab) continue;
    // Reusing an existing controller keeps repeated calls from stacking components; its id, cost
    // and note are rewritten from the template each time.
    auto* skis = prefab->GetComponentPtr<SkisController>();
    if (!skis) skis = prefab->AddComponent<SkisController>();
    skis->idSkis = t.idSkis;
    skis->costSkis = t.costSkis;
    skis->noteSkis = t.noteSkis;
    EquipBoard(t.prefab);
    boards.push_back(t.prefab);
  }
  return boards;
}

}  // namespace content
