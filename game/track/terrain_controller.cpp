// The track generator: laying, scrolling and recycling pieces, the speed ramp, scene changes and
// the bonus road, distance points, the score-to-beat panel, and the saved track state.
#include "game/track/terrain_controller.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/web.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/scene_objects.h"
#include "game/online/avatar_picture.h"
#include "game/online/plain_name.h"
#include "game/track/terrain_information.h"
#include "game/ui/all_languages.h"

using engine::Handle;
using engine::Object;

namespace {

// Badges and avatar downloads: at most one start per this many seconds.
constexpr float kThrottleSeconds = 0.2f;
constexpr float kBadgeSeconds = 1.0f;
// The backward flight: the world stands still for Modules::timeShowChest, then speeds up by this
// much every kSpeedBackPeriod until it reaches kSpeedBackMax.
constexpr float kSpeedBackStep = 0.75f;
constexpr float kSpeedBackPeriod = 0.25f;
constexpr float kSpeedBackMax = 10.0f;
// Room reserved for the queue so laying during a run never grows it.
constexpr size_t kQueueReserve = 16;

TerrainInformation* InfoOf(Handle<Object> piece) {
  Object* o = piece.Get();
  return o ? o->GetComponentPtr<TerrainInformation>() : nullptr;
}

float ZOf(Handle<Object> piece) {
  Object* o = piece.Get();
  return o ? o->LocalPosition().z : 0.0f;
}

void MoveZ(Handle<Object> piece, float dz) {
  if (Object* o = piece.Get()) {
    engine::Vector3 p = o->LocalPosition();
    p.z += dz;
    o->SetLocalPosition(p);
  }
}

float LengthOf(Handle<Object> piece) {
  TerrainInformation* info = InfoOf(piece);
  return info ? info->lengthTerrain : 0.0f;
}

// A named part of a panel or badge: a direct child first, else the first one further down.
template <class T>
T* PartOf(Handle<Object> owner, std::string_view name) {
  Object* o = owner.Get();
  if (!o) return nullptr;
  Handle<Object> part = o->FindChild(name);
  if (!part) part = Modules::GetChildGameObject(owner, name);
  return part ? part->GetComponentPtr<T>() : nullptr;
}

// Rival names are shown in capitals; letters outside ASCII are left as they are.
std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

void TerrainController::VisitHandles(engine::HandleVisitor& v) {
  v(listShowTerrain);
  v(effectAvatar);
  v(containEffectAvatar);
  v(poolTerrains);
  badges_.VisitHandles(v);
}

TerrainController* TerrainController::Find() {
  engine::Object* camera = engine::MainCamera().Get();
  return camera ? camera->GetComponentPtr<TerrainController>() : nullptr;
}

void TerrainController::RegisterMethods(engine::MethodTable<TerrainController>& t) {
  t.Add("UpdateSpeedMap", &TerrainController::UpdateSpeedMap);
  t.Add("UpdateSpeedBack", &TerrainController::UpdateSpeedBack);
}

void TerrainController::Start() { EnsureStarted(); }

void TerrainController::EnsureStarted() {
  // The main page may rebuild the track before this component's own Start: whichever comes
  // first takes the pool and the show counts.
  if (startedWork_) return;
  startedWork_ = true;
  if (Object* pool = Modules::poolTerrains.Get()) poolTerrains = pool->GetComponent<CreatePoolTerrains>();
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
  listShowTerrain.reserve(kQueueReserve);
}

CreatePoolTerrains* TerrainController::Pool() {
  if (CreatePoolTerrains* pool = poolTerrains.Get()) return pool;
  if (Object* object = Modules::poolTerrains.Get()) poolTerrains = object->GetComponent<CreatePoolTerrains>();
  return poolTerrains.Get();
}

const std::vector<Handle<Object>>* TerrainController::ScenePieces(int scene) {
  CreatePoolTerrains* pool = Pool();
  if (!pool || scene < 0 || scene >= static_cast<int>(pool->listUseTerrain.size())) return nullptr;
  return &pool->listUseTerrain[static_cast<size_t>(scene)].listTerrain;
}

void TerrainController::ClearQueue() {
  for (Handle<Object> piece : listShowTerrain) SetActiveIfAny(piece, false);
  listShowTerrain.clear();
}

// ---- Laying ------------------------------------------------------------------------------

void TerrainController::AddNewTerrain(bool handleSafe) {
  const std::vector<Handle<Object>>* pieces = ScenePieces(indexScenesNow);
  if (!pieces || pieces->empty()) {
    engine::Log("TRACK", "no pieces for scene " + std::to_string(indexScenesNow) + "; nothing laid",
                engine::LogLevel::Warn);
    return;
  }
  const int count = static_cast<int>(pieces->size());
  if (runCodeTerrain < count) {
    if (runCodeTerrain < 0) {
      FinishBackFlight(handleSafe);
      return;
    }
  } else {
    // A bonus road ends after its last piece; normal scenes loop.
    if (Modules::useBonus) return;
    runCodeTerrain = 0;
  }
  if (Modules::InTutorial() && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

  int idx = runCodeTerrain;
  TerrainInformation* base = InfoOf((*pieces)[static_cast<size_t>(idx)]);
  if (!base) {
    // A code without a template: step over its place rather than leave a hole in the track.
    engine::Log("TRACK",
                "scene " + std::to_string(indexScenesNow) + " has no piece at position " + std::to_string(idx) +
                    "; skipped",
                engine::LogLevel::Warn);
    runCodeTerrain += runFront == 1 ? 1 : -1;
    if (++emptySkips_ <= count) AddNewTerrain(handleSafe);
    emptySkips_ = 0;
    return;
  }
  emptySkips_ = 0;

  if (runFront == 1) {
    const std::vector<std::string>& ran = base->listTerrainRan;
    const std::string* variant = nullptr;
    if (!listCodeTerrain.empty()) {
      // Replaying the saved codes: this place's code is the first one.
      const size_t cut = listCodeTerrain.find(';');
      const std::string_view first = std::string_view(listCodeTerrain).substr(0, cut);
      for (const std::string& code : ran) {
        if (code == first) {
          variant = &code;
          break;
        }
      }
      if (cut == std::string::npos) {
        listCodeTerrain.clear();
      } else {
        listCodeTerrain.erase(0, cut + 1);
      }
    } else {
      const int r = engine::RandomRange(0, 100);
      if (!ran.empty() && r < base->percentRan) {
        variant = &ran[static_cast<size_t>(engine::RandomRange(0, static_cast<int>(ran.size())))];
      }
    }
    if (variant) {
      // The next places ahead are skipped: they are about to be laid themselves.
      auto stands = [&](int k) {
        Object* o = (*pieces)[static_cast<size_t>(k)].Get();
        if (!o || o->ActiveSelf()) return false;
        auto* info = o->GetComponentPtr<TerrainInformation>();
        return info && info->codeTerrain == *variant;
      };
      int found = -1;
      for (int k = 0; k < idx && found < 0; ++k) {
        if (stands(k)) found = k;
      }
      for (int k = idx + maxShowTerrainFront; k < count && found < 0; ++k) {
        if (stands(k)) found = k;
      }
      if (found >= 0) idx = found;
    }
  }

  Handle<Object> piece = (*pieces)[static_cast<size_t>(idx)];
  float z = pointCodeTerrain;
  if (!listShowTerrain.empty()) {
    const Handle<Object> last = listShowTerrain.back();
    const float half = static_cast<float>(runFront) * 0.5f;
    z = ZOf(last) + half * LengthOf(last) + half * LengthOf(piece);
  }
  piece->SetLocalPosition({0.0f, 0.0f, z});
  piece->SetActive(true);
  if (TerrainInformation* info = InfoOf(piece)) info->Restart(handleSafe);
  listShowTerrain.push_back(piece);
  runCodeTerrain += runFront == 1 ? 1 : -1;
}

void TerrainController::FinishBackFlight(bool handleSafe) {
  // The flight has laid the road's first piece: turn round and run the road forwards.
  runCodeTerrain = static_cast<int>(listShowTerrain.size());
  std::reverse(listShowTerrain.begin(), listShowTerrain.end());
  CancelInvoke("UpdateSpeedBack");
  Modules::speedGame = oldSpeedGame;
  Modules::startBonusRoad = true;
  runFront = 1;
  AddNewTerrain(handleSafe);
  Modules::ShowMessageBonusRoad(2);
}

// ---- After every frame ---------------------------------------------------------------------

void TerrainController::LateUpdate() {
  if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect) {
    if (listShowTerrain.empty()) {
      // Nothing to push away from the hero.
      Modules::runGameOverEffect = true;
    } else {
      if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst = ZOf(listShowTerrain.front());
      }
      for (Handle<Object> piece : listShowTerrain) MoveZ(piece, speedEffect);
      if (ZOf(listShowTerrain.front()) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
    }
  }

  if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return;
  if (IsShown(Modules::panelBGEffectBonus) && !Modules::runAffterDownBonus) return;
  if (listShowTerrain.empty()) return;

  const bool flyingBack = runFront != 1;
  const float step = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * engine::Time::DeltaTime();
  const float dz = -static_cast<float>(runFront) * step;
  for (Handle<Object> piece : listShowTerrain) MoveZ(piece, dz);

  bool recycle = false;
  if (runFront == 1) {
    const Handle<Object> first = listShowTerrain.front();
    recycle = ZOf(first) <= -(LengthOf(first) * 0.5f) - destanShowMore;
  } else {
    recycle = ZOf(listShowTerrain.back()) >= -destanShowMore;
  }
  if (recycle) {
    SetActiveIfAny(listShowTerrain.front(), false);
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
  }

  // The step just taken was part of the flight when it began backwards: no points for it.
  if (Modules::InTutorial() || flyingBack) return;
  Modules::scorePlayer += step * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
  ShowScore();
  if (IsShown(Modules::panelHighScoreNow)) UpdateHighScore();
}

void TerrainController::ShowScore() {
  engine::Text* text = Modules::textScorePlay.Get();
  if (!text) return;
  // Seven digits at least; a short text stays in the string's own buffer, so no allocation.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%07lld",
                static_cast<long long>(engine::RoundHalfEven(static_cast<double>(Modules::scorePlayer))));
  text->SetText(digits);
}

void TerrainController::UpdateHighScore() {
  const float target = Modules::totalScoreNow;
  const float score = Modules::scorePlayer;
  if (score < target) {
    if (engine::Text* text = Modules::textHighScore.Get()) {
      char digits[32];
      std::snprintf(digits, sizeof digits, "%lld",
                    static_cast<long long>(engine::RoundHalfEven(static_cast<double>(target - score))));
      text->SetText(digits);
    }
    return;
  }

  const Handle<Object> panel = Modules::panelHighScoreNow;
  engine::Image* avatar = PartOf<engine::Image>(panel, "Avatar");
  engine::Text* name = PartOf<engine::Text>(panel, "TextHighScore");
  const engine::SpriteRef shown = avatar ? avatar->GetSprite() : nullptr;
  // The three lists are kept the same length; trust only what all three hold.
  const size_t rivals =
      std::min({Modules::fbAvatarEnemy.size(), Modules::fbNameEnemy.size(), Modules::fbHighScore.size()});

  if (rivals == 0) {
    // The target was the player's own best.
    const auto language = static_cast<size_t>(std::max(0, Modules::indexLanguage));
    const std::string& beaten =
        language < AllLanguages::playHighScore.size() ? AllLanguages::playHighScore[language] : std::string();
    CreateEffectAvatar(shown, beaten);
    SetActiveIfAny(panel, false);
    return;
  }

  CreateEffectAvatar(shown, name ? name->GetText() : std::string());
  if (rivals == 1) {
    SetActiveIfAny(panel, false);
  } else {
    const size_t next = rivals - 2;
    if (avatar) avatar->SetSprite(Modules::iconAvatarNull);
    StartRoutine(LoadImage(Modules::fbAvatarEnemy[next]));
    PlainName::Show(name, UpperAscii(Modules::fbNameEnemy[next]));
    Modules::totalScoreNow = Modules::fbHighScore[next];
  }
  Modules::fbAvatarEnemy.pop_back();
  Modules::fbNameEnemy.pop_back();
  Modules::fbHighScore.pop_back();
}

void TerrainController::CreateEffectAvatar(engine::SpriteRef newSprite, const std::string& newName) {
  const auto now = static_cast<float>(engine::Time::TimeSinceStart());
  if (now - oldTimeEffect < kThrottleSeconds) return;
  oldTimeEffect = now;
  if (effectAvatar.IsNull()) return;
  // At most kBadgeSeconds / kThrottleSeconds badges show at once; the pool grows to that and
  // then lends the same ones.
  Handle<Object> badge = badges_.Take(effectAvatar, containEffectAvatar);
  if (auto* image = PartOf<engine::Image>(badge, "Avatar")) image->SetSprite(std::move(newSprite));
  // The badge repeats the panel's name, which may be another player's: drawn as typed.
  PlainName::Show(PartOf<engine::Text>(badge, "TextHighScore"), newName);
  if (auto* pooled = badge->GetComponentPtr<PooledCopy>()) pooled->Invoke("GiveBack", kBadgeSeconds);
}

engine::Routine TerrainController::LoadImage(std::string url) {
  const auto now = static_cast<float>(engine::Time::TimeSinceStart());
  if (now - oldTimeLoad < kThrottleSeconds) co_return;
  oldTimeLoad = now;
  if (!AvatarPicture::Fetchable(url)) co_return;
  engine::WebRequestRef request = engine::WebRequest::Get(url);
  co_await engine::WaitRequest(*request);
  // A failed download, or a picture too large or broken, leaves the placeholder avatar.
  engine::SpriteRef sprite = AvatarPicture::FromReply(*request);
  if (!sprite) co_return;
  if (auto* avatar = PartOf<engine::Image>(Modules::panelHighScoreNow, "Avatar")) avatar->SetSprite(std::move(sprite));
}

// ---- Speed -------------------------------------------------------------------------------

void TerrainController::UpdateSpeedMap() {
  if (Modules::statusGame != StatusGame::play) {
    Invoke("UpdateSpeedMap", timeChangeSpeed);
    return;
  }
  if (Modules::speedGame > Modules::maxSpeedGame) {
    // Past the top: clamp, and the ramp is over until the next rebuild.
    Modules::speedGame = Modules::maxSpeedGame;
    return;
  }
  Modules::speedGame += stepSpeedMove;
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::UpdateSpeedBack() {
  Modules::speedGame += kSpeedBackStep;
  if (Modules::speedGame < kSpeedBackMax) Invoke("UpdateSpeedBack", kSpeedBackPeriod);
}

// ---- Rebuilding and scene changes ------------------------------------------------------------

void TerrainController::ResetTerrain() {
  EnsureStarted();
  CancelInvoke("UpdateSpeedBack");
  CancelInvoke("UpdateSpeedMap");
  oldIndexScenesNow = -1;
  SetActiveIfAny(Modules::panelFakeCity, true);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  indexScenesNow = Modules::indexTypeTerrain;
  runCodeTerrain = Modules::indexRunTerrain;
  pointCodeTerrain = Modules::pointRunTerrain;
  listCodeTerrain = Modules::listCodeTerrain;
  runFront = 1;

  // A saved position from another track (or a damaged save) must not break the menu, and a
  // negative index would read as the end of a bonus flight: start at the scene's beginning.
  if (Pool() && (!ScenePieces(indexScenesNow) || runCodeTerrain < 0)) {
    engine::Log("TRACK",
                "saved track position (scene " + std::to_string(indexScenesNow) + ", piece " +
                    std::to_string(runCodeTerrain) + ") is not on this track; starting from its beginning",
                engine::LogLevel::Warn);
    if (!ScenePieces(indexScenesNow))
      indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
    runCodeTerrain = 0;
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
  }

  ClearQueue();
  // The hero stands on the first piece, so it is reset at once.
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i != 0);
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::SetNewScene(int indexScene) {
  EnsureStarted();
  SetActiveIfAny(Modules::panelFakeCity, true);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  runFront = 1;
  ClearQueue();

  const int remembered = indexScenesNow;
  int taken = indexScene;
  if (oldIndexScenesNow != -1) {
    taken = oldIndexScenesNow;
    oldIndexScenesNow = -1;
  }
  if (taken < 0) {
    const bool another =
        std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), [&](int s) { return s != remembered; });
    if (another) {
      do {
        taken = listIndexScenesNormal[static_cast<size_t>(
            engine::RandomRange(0, static_cast<int>(listIndexScenesNormal.size())))];
      } while (taken == remembered);
    } else {
      // No other normal scene to go to (a data fault): stay.
      engine::Log("TRACK", "no other normal scene to change to; staying on scene " + std::to_string(remembered),
                  engine::LogLevel::Warn);
      taken = remembered;
    }
  }
  indexScenesNow = taken;
  pointCodeTerrain = 0.0f;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
  EnsureStarted();
  if (listIndexScenesBonus.empty()) {
    engine::Log("TRACK", "no bonus road in the scene list; the track stays", engine::LogLevel::Warn);
    return;
  }
  SetActiveIfAny(Modules::panelFakeCity, false);
  maxShowTerrainFront = originMaxShowFront + 1;
  maxShowTerrainBack = originMaxShowBack + 1;
  oldSpeedGame = Modules::speedGame;
  Modules::speedGame = 0.0f;
  runFront = -1;
  ClearQueue();
  oldIndexScenesNow = indexScenesNow;
  indexScenesNow =
      listIndexScenesBonus[static_cast<size_t>(engine::RandomRange(0, static_cast<int>(listIndexScenesBonus.size())))];
  const std::vector<Handle<Object>>* pieces = ScenePieces(indexScenesNow);
  runCodeTerrain = (pieces ? static_cast<int>(pieces->size()) : 0) - 1;
  pointCodeTerrain = 0.0f;
  listCodeTerrain.clear();
  // The road's last piece at z = 0 and the ones before it behind it.
  for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
  Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

// ---- Saved track state ---------------------------------------------------------------------

std::string TerrainController::GetListCodeTerrainNow() const {
  std::string codes;
  for (Handle<Object> piece : listShowTerrain) {
    TerrainInformation* info = InfoOf(piece);
    if (!info) continue;
    if (!codes.empty()) codes += ';';
    codes += info->codeTerrain;
  }
  return codes;
}

engine::Vector4 TerrainController::GetPointRunTerrain() {
  if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
      listIndexScenesNormal.end()) {
    return {0, 0, 0, 0};
  }
  const std::vector<Handle<Object>>* pieces = ScenePieces(indexScenesNow);
  const int count = pieces ? static_cast<int>(pieces->size()) : 0;
  int y = runCodeTerrain - maxShowTerrainFront;
  if (y < 0) y += Modules::InTutorial() ? maxShowTerrainFront : count;
  listCodeTerrain.clear();
  const float ground = groundNearHero ? groundNearHero() : 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  if (listShowTerrain.size() < 2) {
    if (!listShowTerrain.empty()) {
      z = ZOf(listShowTerrain.front());
      if (TerrainInformation* info = InfoOf(listShowTerrain.front())) listCodeTerrain = info->codeTerrain;
    }
    w = ground;
  } else {
    const Handle<Object> first = listShowTerrain[0];
    const Handle<Object> second = listShowTerrain[1];
    TerrainInformation* firstInfo = InfoOf(first);
    TerrainInformation* secondInfo = InfoOf(second);
    const bool firstMenu = firstInfo && firstInfo->supportMenu;
    const bool secondMenu = secondInfo && secondInfo->supportMenu;
    // The second piece is far enough ahead that the menu never shows it under the hero.
    const bool secondFar = ZOf(second) >= LengthOf(second) * 0.5f + destanShowMore;
    if (firstMenu && (secondMenu || secondFar)) {
      z = ZOf(first);
      w = ground;
      listCodeTerrain = GetListCodeTerrainNow();
    } else if (firstMenu) {
      listCodeTerrain = GetListCodeTerrainNow();
    } else {
      int back = -1;
      for (int k = std::min(y, count) - 1; k >= 0; --k) {
        TerrainInformation* info = InfoOf((*pieces)[static_cast<size_t>(k)]);
        if (info && info->supportMenu) {
          back = k;
          break;
        }
      }
      y = back;
    }
  }
  return {static_cast<float>(indexScenesNow), static_cast<float>(y), z, w};
}
