// The character kit: the playable heroes, the hoverboards, the police chaser and the menu police
// car, as templates the game copies, with the hand-keyed clips they play.
// Owns the cached templates (under the engine's template root, built on the first call and
// built again after a world reset), the shared meshes and the clips (immutable, kept for the
// process). Does not own the game components that drive the figures: the hero and chaser
// components are added by whoever builds the scene, from the records returned here, and every
// template carries a CharacterModel with the same data so a copy can find its own parts.
// Building is deterministic: no random draw anywhere.
//
// Skeleton (every hero and the chaser; objects named exactly so, found with
// Modules::GetChildGameObject):
//   <root: the character's name>   ClipPlayer, Body, CharacterModel, on layer "RNX-Hero"
//     Hips                           the pelvis; clips move and turn it
//       Spine / Chest / Neck / Head
//       Chest / Shoulder.L / UpperArm.L / LowerArm.L / Hand.L   (and .R)
//       Chest / Back                 mount point for back-worn items (jetpack); never keyed
//       UpperLeg.L / LowerLeg.L / Foot.L                        (and .R)
//     Board                          mount point of the hoverboard; its origin is the board's top
//                                    face under the soles; clips move and turn it
//     pointCheckRay                  inside the body, 1 m up: start of the ground/ceiling rays
//     pointShowHero                  at the root's origin: where the hero stands to run
//     myCollider                     BoxCollider, unit box scaled to the standing body
//     Shadow                         BlobShadow on the ground under the figure
// The chaser has the same tree without Body, pointCheckRay, pointShowHero and myCollider, on
// layer "Default" (it never collides); its root's direct children are Hips, Board and Shadow,
// so hiding them hides the whole figure. A board template is one object: MeshRenderer (the
// deck's top face at y = 0, nose towards +z) and ItemAddHero naming "Board" for every body.
// The Shadow child follows the root; a ground-tracking shadow component may hide it and place
// its own.
// Body-part meshes are children named "<bone>Mesh" of their bone (accessories join the mesh of
// the bone they sit on). Clips key bones by path from the root ("Hips/Spine/Chest"), never the
// root itself, so they never fight the hero's own movement.
//
// Left and right follow the figure: facing +z (the running direction), ".L" is towards -x.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/characters/rig.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/core/item_add_hero.h"

namespace content {

// The figure's measurements, for the game's tuning and the tests.
inline constexpr float kHeroColliderHeight = 2.0f;  // squashed to half while rolling: 1 m
inline constexpr float kHeroColliderWidth = 0.9f;
inline constexpr float kHeroColliderDepth = 0.8f;
inline constexpr float kHeroCheckRayHeight = 1.0f;
inline constexpr float kBoardHover = 0.3f;  // height of a ridden board's top above the ground
inline constexpr int kHeroLayer = 10;       // "RNX-Hero"

// One clip field of the hero component (its name as the component spells it) and how the
// hero plays it: the clip lengths are keyed for that playback speed, so the real time on
// screen is Length / speed.
struct HeroClipField {
  std::string_view field;  // "aniRunNormal"
  std::string_view clip;   // base clip name, "runNormal"; a list's clips add 0, 1, ...
  bool list;
  float speed;  // the hero's base speed 3.0 times the factor it plays this field with
  bool loop;
};
// Every clip field the hero holds, in the hero animation kinds' order, then the menu clips.
const std::vector<HeroClipField>& HeroClipFields();
const HeroClipField* FindHeroClipField(std::string_view field);

// The chaser's clip fields: aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart, all
// played at the chaser's base speed (0.75), the run and idle looping.
struct ChaserClipField {
  std::string_view field;
  std::string_view clip;
  float speed;
  bool loop;
};
const std::vector<ChaserClipField>& ChaserClipFields();

// Clips by field name. A plain field holds one clip, a list field one or more.
class ClipSet {
 public:
  void Add(std::string_view field, engine::ClipRef clip);
  // Empty when the field is unknown.
  const std::vector<engine::ClipRef>& Get(std::string_view field) const;
  engine::ClipRef First(std::string_view field) const;
  // Every distinct clip, in field order.
  std::vector<engine::ClipRef> All() const;
  const std::vector<std::pair<std::string, std::vector<engine::ClipRef>>>& Fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::vector<engine::ClipRef>>> fields_;
};
using ClipSetRef = std::shared_ptr<const ClipSet>;

// On every hero and chaser template: who it is and where its parts are, so the game's hero
// and chaser components (and the pages that show a copy) can fill themselves from a copy.
class CharacterModel : public engine::ComponentT<CharacterModel> {
 public:
  const char* TypeName() const override { return "CharacterModel"; }
  void VisitHandles(engine::HandleVisitor& v) override;

  std::string idHero;    // "001" ...; "P01" for the chaser
  std::string codeBody;  // body layout: "N01" ...; the chaser "P01"
  std::string nameHero;
  engine::Handle<engine::Object> pointCheckRay, pointShowHero, myCollider, boneBoard, boneBack, shadow;
  engine::Handle<engine::ClipPlayer> aniHero;
  ClipSetRef clips;
};

struct HeroTemplate {
  engine::Handle<engine::Object> prefab;
  std::string idHero;    // "001" .. "007"
  std::string codeBody;  // "N01" .. "N07"
  std::string name;      // also the root's name
  float costHero = 0;
  int noteHero = 0;  // index into the heroes' descriptions
  ClipSetRef clips;  // every field of HeroClipFields()
};

struct BoardTemplate {
  engine::Handle<engine::Object> prefab;  // MeshRenderer on the root, ItemAddHero for every body
  std::string idSkis;                     // "001" .. "010"
  std::string name;
  float costSkis = 0;
  int noteSkis = 0;
  // For the board-look swaps (one entry of SetupMeshHoverboard per board).
  engine::MeshRef mesh;
  engine::MaterialRef material;
};

struct ChaserTemplate {
  engine::Handle<engine::Object> prefab;  // no collider, no body
  ClipSetRef clips;                       // every field of ChaserClipFields()
};

// The heroes in shop order ("001" first, the one a new player owns).
const std::vector<HeroTemplate>& BuildCharacterTemplates();
const std::vector<BoardTemplate>& BuildBoardTemplates();
const ChaserTemplate& BuildChaserTemplate();
// A low-poly police car with a flashing light bar, wheels on y = 0, facing +z; no collider.
engine::Handle<engine::Object> BuildPoliceCarTemplate();

// Where an item sits on each body layout (for ItemAddHero lists): one entry per body code,
// heroes and chaser, hanging from `bone` at `localPoint`.
std::vector<SetupItemBody> SetupsOnBone(std::string_view bone, const engine::Vector3& localPoint = {0, 0, 0},
                                        const engine::Vector3& localAngle = {0, 0, 0},
                                        const engine::Vector3& localScale = {1, 1, 1});
// Every body code, heroes first.
std::vector<std::string> BodyCodes();

// Swaps the two lamp groups of a light bar at a fixed rate (the police car).
class LightBarBlink : public engine::ComponentT<LightBarBlink> {
 public:
  const char* TypeName() const override { return "LightBarBlink"; }
  void Update() override;
  void VisitHandles(engine::HandleVisitor& v) override {
    v(lampA);
    v(lampB);
  }

  engine::Handle<engine::Object> lampA, lampB;
  float period = 0.25f;  // seconds per lamp

 private:
  float clock_ = 0;
};

// The two materials every character, board and worn model draws with: lit with the colours in
// the vertices, and unlit for lamps, pads and flames. Built once for the process.
struct CharacterMaterials {
  engine::MaterialRef body;
  engine::MaterialRef glow;
};
const CharacterMaterials& SharedCharacterMaterials();

// The proportions of a body code ("N01" ... "N07", the chaser "P01"); an unknown code gets the
// first layout. Worn models fitted to a figure (sneakers over its shoes) read them here.
const rig::BodyLayout& BodyLayoutOf(std::string_view codeBody);

}  // namespace content
