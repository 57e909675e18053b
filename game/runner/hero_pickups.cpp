// HeroController: taking an item off the track and what each kind does — the coins and the
// inventory counts, the timed power-ups with the models the hero wears and their timer panels,
// the three flights with their speed effect, the hoverboard from the inventory (the double tap),
// the camera gates and the tunnel markers, and the ends of all of them.
// The timer panels count down and close themselves (PanelShowUseItem); the pulled coins are the
// magnets' (MoveToMagnet); the bursts come from the pools of HighItemsController.
#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/contact.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/runner/camera_controller.h"
#include "game/runner/hero_controller.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/item_information.h"
#include "game/runner/move_to_magnet.h"
#include "game/runner/panel_show_use_item.h"
#include "game/ui/all_languages.h"

using engine::Handle;
using engine::Object;

namespace {

// The track speeds a flight adds, as multiples of Modules::speedAddUseRocket.
constexpr float kSpeedFlight = 1.0f;       // jetpack and hoverbike
constexpr float kSpeedTrampoline = 0.75f;  // the one high jump
// How long a gate holds the camera, and how quickly the camera turns to it.
constexpr float kGateViewSeconds = 2.0f;
constexpr float kGateTimeFollow = 0.5f;
// The tutorial step at which the double tap is taught, and the one after it.
constexpr int kGuideStepSkis = 4;
constexpr int kGuideStepAfterSkis = 5;
// More timer panels than there are power-up kinds: RemoveProgress never runs out of room.
constexpr size_t kMaxPanels = 16;

// The guide's picture of the head-start button: shown while the tutorial teaches it.
void ShowGuideBuyIcon(bool shown) {
  if (Object* guide = Modules::panelGameGuide.Get()) {
    if (Object* icon = guide->FindChild("IconItemBuy").Get()) {
      if (auto* image = icon->GetComponentPtr<engine::Image>()) image->SetEnabled(shown);
    }
  }
}

const engine::SpriteRef& Icon(size_t index) {
  static const engine::SpriteRef kNone;
  return index < Modules::listIconItem.size() ? Modules::listIconItem[index] : kNone;
}

void SetLabel(const Modules::TextRef& label, const std::string& value) {
  if (engine::Text* text = label.Get()) text->SetText(value);
}

// An inventory count one up, never past its cap (a count already over it, from a purchase, stays).
void AddCapped(int32_t& total, int32_t cap) {
  if (total < cap) total += 1;
}

void PlayParticles(const Modules::ObjectRef& effect, bool play) {
  Object* o = effect.Get();
  if (!o) return;
  if (play && !o->ActiveSelf()) o->SetActive(true);
  if (auto* particles = o->GetComponentPtr<engine::ParticleSystem>()) {
    if (play) {
      particles->Play(true);
    } else {
      particles->Stop(true);
    }
  }
}

}  // namespace

// ---- Timer panels ---------------------------------------------------------------------------

void HeroController::RemoveProgress(TypeItems codeItem) {
  const Object* column = Modules::containMesItems.Get();
  if (!column) return;
  // Expiring a panel ends its power-up, which may change the column: collect first, then expire.
  std::array<Handle<PanelShowUseItem>, kMaxPanels> found{};
  size_t count = 0;
  for (const Object* child : column->ChildrenView()) {
    if (!child->IsAlive() || count == found.size()) continue;
    Handle<PanelShowUseItem> panel = child->GetComponent<PanelShowUseItem>();
    if (panel && panel->codeItemNow == codeItem) found[count++] = panel;
  }
  for (size_t i = 0; i < count; ++i) {
    if (PanelShowUseItem* panel = found[i].Get()) panel->RemovePanel(true);
  }
}

bool HeroController::HasPanelOfKind(TypeItems codeItem) {
  const Object* column = Modules::containMesItems.Get();
  if (!column) return false;
  for (const Object* child : column->ChildrenView()) {
    if (!child->IsAlive()) continue;
    const auto* panel = child->GetComponentPtr<PanelShowUseItem>();
    if (panel && panel->codeItemNow == codeItem) return true;
  }
  return false;
}

// ---- The pickup -------------------------------------------------------------------------------

void HeroController::OnTriggerEnter(const engine::Contact& contact) {
  if (onlyShowMenu >= 1 || Modules::statusGame != StatusGame::play) return;
  Object* item = contact.otherObject.Get();
  // An item hidden earlier in this same dispatch (a second collider of it) is gone already.
  if (!item || !item->ActiveInHierarchy()) return;
  ItemInformation* info = item->GetComponentPtr<ItemInformation>();
  if (!info) return;
  const TypeItems kind = info->typeItem;
  if (!PickupFirstStep(*item, *info)) return;

  if (kind == TypeItems::coin) {
    if (MoveToMagnet::IsPulled(*item)) return;
    // A coin shows through its first child; until it is revealed it is not there to take.
    if (item->ChildCount() > 0 && !item->ChildrenView().front()->ActiveSelf()) return;
  }
  if (HighItemsController* effects = HighItemsController::Find()) {
    if (kind == TypeItems::coin) {
      effects->PlayEffectEatCoins(item->Position());
    } else {
      effects->PlayEffectEatItems(item->Position());
    }
  }
  const float pointX = item->Position().x;
  info->ResetItem();
  // The hero jumps off a trampoline where it stands; it stays for the next time the piece comes.
  if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) item->SetActive(false);
  RunFunctionItem(kind, pointX, false);
}

bool HeroController::PickupFirstStep(Object& item, ItemInformation& info) {
  switch (info.typeItem) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus: {
      const engine::Vector3 at = item.Position();
      SetHeroPosition(at.x, at.y);
      return true;
    }
    case TypeItems::balloon:
      // No burst: the balloon itself is what the player sees taken.
      TakeBalloon(item.Position());
      info.ResetItem();
      item.SetActive(false);
      RunFunctionItem(TypeItems::balloon, item.Position().x, false);
      return false;
    case TypeItems::challenge:
      valueChallenge = info.valueText;
      indexChallenge = info.indexText;
      return true;
    case TypeItems::nextGate:
      if (info.pointFllow.IsNull()) return true;
      StartGateView(item, info.pointFllow);
      return false;
    case TypeItems::startTunner: Modules::SetAllowHoverbike(false); return false;
    case TypeItems::endTunner: Modules::SetAllowHoverbike(true); return false;
    default: return true;
  }
}

void HeroController::StartGateView(Object& gate, Handle<Object> pointFllow) {
  // A second gate within the view: the first one's detached copy would stay in the air for ever,
  // and its pending return would cut the new view short.
  CancelInvoke("SetBackObjectFollow");
  if (!itemCamera.IsNull() && itemCamera.Get() != &gate) engine::Destroy(itemCamera);
  itemCamera = gate.Self();
  // Off its piece, the gate stays where it is while the track moves on.
  gate.SetParent({}, true);
  if (CameraController* camera = GetCamera()) {
    camera->SetObjectFollow(pointFllow);
    camera->timeFollow = kGateTimeFollow;
  }
  Invoke("SetBackObjectFollow", kGateViewSeconds);
}

// ---- Effects --------------------------------------------------------------------------------

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  switch (codeItem) {
    case TypeItems::coin:
      Modules::coinPlayer += 1;
      SetLabel(Modules::textCoinPlay, std::to_string(Modules::coinPlayer));
      break;
    case TypeItems::key:
      Modules::totalKey += 1;
      Modules::SaveKey();
      break;
    case TypeItems::sneaker:
      if (!Modules::usePower) {
        AttachModel(Modules::itemShoeLeft, "ShoeLeft");
        AttachModel(Modules::itemShoeRight, "ShoeRight");
      }
      Modules::usePower = true;
      Modules::SetPanelShowItem(TypeItems::sneaker, Icon(1));
      break;
    case TypeItems::magnet:
      if (!Modules::useMagnet) AttachModel(Modules::itemMagnet, "Magnet");
      Modules::useMagnet = true;
      Modules::SetPanelShowItem(TypeItems::magnet, Icon(2));
      SetAniAddMagnet();
      break;
    case TypeItems::jetpack:
      if (!Modules::useRocket) AttachModel(Modules::itemRocket, "Rocket");
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useRocket = true;
      Modules::SetPanelShowItem(TypeItems::jetpack, Icon(3));
      CreateEffectItemFly(kSpeedFlight);
      SetAniAddRocket();
      JumpHero();
      break;
    case TypeItems::trampoline:
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useJumper = true;
      // The clip change ends a jetpack or hoverbike first, and with it their speed effect; the
      // trampoline's own effect is set after it so that it is the one that holds.
      SetAniAddJumper();
      CreateEffectItemFly(kSpeedTrampoline);
      JumpHero();
      break;
    case TypeItems::xpoint:
      if (!Modules::useXPoint) {
        Modules::numberXpoint = Modules::xPointPlayer;
        Modules::xPointPlayer += Modules::numberXpoint;
        Modules::ShowPanelEffectAddPoint(Modules::numberXpoint, {0, 0, 0}, Modules::containEffectAddPoint, 0.3f);
        Invoke("UpdateXPoint", 0.3f);
      }
      Modules::useXPoint = true;
      Modules::SetPanelShowItem(TypeItems::xpoint, Icon(4));
      break;
    case TypeItems::hoverboard:
      AddCapped(Modules::totalSkis, Modules::maxHoverboard);
      Modules::SaveSkis();
      break;
    case TypeItems::scoreBooster:
      if (useBuy) {
        Modules::xPointPlayer += 1;
        Modules::ShowPanelEffectAddPoint(1, {0, 0, 0}, Modules::containEffectAddPoint, 0.3f);
        Invoke("UpdateXPoint", 0.3f);
      } else {
        AddCapped(Modules::totalScoreBooster, Modules::maxScorebooster);
        Modules::SaveScoreBooster();
      }
      break;
    case TypeItems::headStart:
      AddCapped(Modules::totalHeadStart, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      break;
    case TypeItems::mysteryBox: Modules::totalMysteryBox += 1; break;
    case TypeItems::hoverbike:
      if (!Modules::useCable) AttachModel(Modules::itemCable, "Cable");
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useCable = true;
      Modules::SetPanelShowItem(TypeItems::hoverbike, Icon(5));
      CreateEffectItemFly(kSpeedFlight);
      SetAniAddCable();
      JumpHero();
      break;
    case TypeItems::missions: Modules::CountMissionItem(); break;
    case TypeItems::challenge: Modules::CountChallengeLetter(indexChallenge); break;
    case TypeItems::balloon: StartBalloonFlight(pointXItems); break;
    case TypeItems::roadBonus: StartBonusRoad(pointXItems); break;
    case TypeItems::boxBonus:
      if (Modules::useBonus) TakeRewardBox();
      break;
    case TypeItems::nextGate:
    case TypeItems::startTunner:
    case TypeItems::endTunner: break;
  }
}

void HeroController::UpdateXPoint() { ShowXPoint(); }

void HeroController::ShowXPoint() { SetLabel(Modules::textXPointPlay, "x" + std::to_string(Modules::xPointPlayer)); }

void HeroController::CreateEffectItemFly(float speedMore) {
  Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
  PlayParticles(Modules::parSpeedFly, true);
  // A flying hero sweeps two lanes' worth of width, so the air trail is easy to follow.
  if (Object* collider = myCollider.Get()) {
    engine::Vector3 scale = collider->LocalScale();
    scale.x = 2.0f * originScaleX;
    collider->SetLocalScale(scale);
  }
}

void HeroController::RemoveEffectItemFly() {
  Modules::speedAddMoreUse = 1.0f;
  PlayParticles(Modules::parSpeedFly, false);
  if (Object* collider = myCollider.Get()) {
    engine::Vector3 scale = collider->LocalScale();
    scale.x = originScaleX;
    collider->SetLocalScale(scale);
  }
}

// ---- Models worn --------------------------------------------------------------------------------

Handle<Object> HeroController::AttachModel(Handle<Object> from, const std::string& name) {
  return Modules::SetModelUseItem(GetObject().Self(), codeBody, from, name, true);
}

void HeroController::RemoveModel(std::string_view name) { Modules::RemoveModelUseItem(GetObject().Self(), name); }

void HeroController::HideBoardForFlight() { skisHide = Modules::HideModelUseItem(GetObject().Self(), "Skis"); }

// ---- Ends ---------------------------------------------------------------------------------------

void HeroController::RemoveSkisItem(bool setAni) {
  Modules::useSkis = false;
  RemoveModel("Skis");
  skisNow = {};
  skisHide = {};
  if (setAni) SetAniRemoveSkis();
}

void HeroController::RemovePowerItem() {
  Modules::usePower = false;
  RemoveModel("ShoeLeft");
  RemoveModel("ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
  Modules::useMagnet = false;
  RemoveModel("Magnet");
  if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveRocketItem(bool setAni) {
  Modules::useRocket = false;
  RemoveModel("Rocket");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
  Modules::useJumper = false;
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
  Modules::useCable = false;
  RemoveModel("Cable");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveXPointItem() {
  if (Modules::useXPoint) {
    Modules::xPointPlayer -= Modules::numberXpoint;
    ShowXPoint();
  }
  Modules::useXPoint = false;
}

void HeroController::ResetItemUse() {
  for (std::string_view name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"}) {
    RemoveModel(name);
  }
  skisNow = {};
  skisHide = {};
  if (Modules::useXPoint) {
    Modules::xPointPlayer -= Modules::numberXpoint;
    ShowXPoint();
    // Given back once: a second revive in the same run must not take it again.
    Modules::useXPoint = false;
  }
  // A doubled multiplier still waiting to be shown would show the old value.
  CancelInvoke("UpdateXPoint");
  // No flight goes on after a revive: normal track speed, no speed lines, the body's own width.
  RemoveEffectItemFly();
}

// ---- The hoverboard from the inventory ----------------------------------------------------------

void HeroController::UseSkis() {
  // One line per double tap (never per frame): what became of it.
  if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() || Modules::totalSkis < 1) {
    engine::Log("GAME", "UseSkis: no board may be ridden now", engine::LogLevel::Debug);
    return;
  }
  if (Modules::InTutorial() && Modules::stepGuide == kGuideStepSkis) {
    Modules::stepGuide = kGuideStepAfterSkis;
    if (Modules::totalHeadStart < 1) {
      ShowGuide(AllLanguages::playBeginMove, 0.0f, false);
      Modules::gameGuide = "NO";
      Modules::SaveGameGuide();
      Invoke("RemoveGuide", 1.0f);
    } else {
      // Next the head-start button is taught.
      Modules::SetAllowHoverbike(true);
      ShowGuide(AllLanguages::playUseHoverbike, 0.0f, false);
      ShowGuideBuyIcon(true);
    }
  }
  if (Modules::InTutorial() && Modules::stepGuide != kGuideStepAfterSkis) {
    engine::Log("GAME", "UseSkis: the tutorial teaches the board at its own step", engine::LogLevel::Debug);
    return;
  }
  engine::Log("GAME", "UseSkis: a board from the inventory", engine::LogLevel::Debug);

  Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
  Modules::SetPanelShowItem(TypeItems::hoverboard, Icon(0));
  Modules::useSkis = true;
  Modules::totalSkis -= 1;
  Modules::SaveSkis();
  skisNow = AttachModel(mySkis, "Skis");
  const bool callClip = static_cast<bool>(aniCallSkis);
  SetAniUseSkis();
  if (!callClip) RemoveSpeedSlow();
}

bool HeroController::FinishGuideWithHeadStart() {
  if (!Modules::InTutorial() || Modules::stepGuide != kGuideStepAfterSkis) return false;
  Modules::stepGuide = kGuideStepAfterSkis + 1;
  ShowGuide(AllLanguages::playBeginMove, 0.0f, false);
  ShowGuideBuyIcon(false);
  Modules::gameGuide = "NO";
  Modules::SaveGameGuide();
  Invoke("RemoveGuide", 1.0f);
  return true;
}

void HeroController::RemoveGuide() {
  if (Object* guide = Modules::panelGameGuide.Get()) guide->SetActive(false);
  // The mission and challenge panels waited for the tutorial to finish.
  if (!Modules::dataMissionsUse.empty()) {
    Modules::UpdateValueMissions();
    if (Object* panel = Modules::panelMissions.Get()) panel->SetActive(true);
  }
  if (!Modules::dataChallengeUse.empty()) {
    Modules::UpdateValueChallenge();
    if (Object* panel = Modules::panelChallenge.Get()) panel->SetActive(true);
    Invoke("AudoHideChallenge", 2.0f);
  }
}

void HeroController::AudoHideChallenge() {
  if (Object* panel = Modules::panelChallenge.Get()) panel->SetActive(false);
}
