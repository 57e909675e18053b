// TerrainController: the track generator, on the main camera. The hero never moves forward; the
// world does. It keeps a short queue of pieces taken from the pool, slides them towards the hero
// after every frame at the game speed, recycles the piece that has passed behind the hero and
// lays the next one ahead (the scene's code list in order, with random variants). It also raises
// the game speed during a run, switches scenes, flies the bonus road backwards before it is run
// forwards, counts distance points, shows the points still needed to pass the next high score,
// and reports the track state so the menu can rebuild the same stretch after a run.
// Owns nothing but its queue of handles and the pool of its badges (each shown for 1 s, then
// given back);
// the pieces belong to the pool (Modules::poolTerrains), which outlives every scene.
// Lifetime: lives on the main camera of the main scene.
//
// Seam for the runner: `groundNearHero` is the hero's ground test (the height of the walkable
// ground under the middle lane), so the track need not know the hero's type; null means ground 0.
// The playing hero sets it in its Start and clears it when it goes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/copy_pool.h"
#include "game/track/create_pool_terrains.h"

class TerrainController : public engine::ComponentT<TerrainController> {
 public:
  const char* TypeName() const override { return "TerrainController"; }
  void VisitHandles(engine::HandleVisitor& v) override;
  static void RegisterMethods(engine::MethodTable<TerrainController>& t);
  // The track generator of the scene: the one on the main camera, or null.
  static TerrainController* Find();

  // The hero's ground height near z = 0; null: 0.
  static inline float (*groundNearHero)() = nullptr;

  // Takes the pool from Modules::poolTerrains and copies the two show counts.
  void Start() override;
  // The game-over push, then motion, recycling, score and the next-high-score display.
  void LateUpdate() override;

  // Lays the next piece at the end of the queue (reset spread over frames when handleSafe).
  void AddNewTerrain(bool handleSafe);
  // Rebuilds the menu track from the saved track state and starts the speed ramp.
  void ResetTerrain();
  // Replaces the track with a normal scene; -1: the scene left for a bonus road, else a random
  // other normal scene. The piece index carries on.
  void SetNewScene(int indexScene);
  // Replaces the track with a random bonus road and starts its backward flight.
  void SetBonusScene();
  // (scene, index of the first piece on show, its z, ground height) for the saver; zeros on a
  // bonus road. Leaves in listCodeTerrain the codes the menu should replay.
  engine::Vector4 GetPointRunTerrain();
  // The most the pieces on show can hold at once: the sums over the largest pieces of the pool,
  // as many as the longest queue (a bonus road's) keeps. Room made ahead for these (the drawn
  // renderers, the coins a magnet may lift off their pieces) is never outgrown in a run. Zeros
  // until the pool is built.
  struct PiecesLoad {
    size_t renderers = 0;
    size_t coins = 0;
  };
  PiecesLoad MostOnShow();
  // The codes of the pieces on show, in queue order, joined by ";".
  std::string GetListCodeTerrainNow() const;
  // A floating badge for a passed high score, at most one per 0.2 s, gone after 1 s.
  void CreateEffectAvatar(engine::SpriteRef newSprite, const std::string& newName);
  // Downloads an avatar into the score-to-beat panel, at most one start per 0.2 s.
  engine::Routine LoadImage(std::string url);

  // Timed calls by name.
  void UpdateSpeedMap();
  void UpdateSpeedBack();

  // Scene data and state (defaults of a fresh component).
  int indexScenesNow = 0;
  std::vector<int> listIndexScenesNormal;
  std::vector<int> listIndexScenesBonus;
  int maxShowTerrainFront = 4;
  int maxShowTerrainBack = 4;
  int originMaxShowFront = 4;
  int originMaxShowBack = 4;
  int runFront = 1;
  std::vector<engine::Handle<engine::Object>> listShowTerrain;
  int runCodeTerrain = 0;
  float pointCodeTerrain = 0.0f;
  std::string listCodeTerrain;
  float numEditSpeed = 0.75f;
  float pointBySpeed = 1.0f;
  float timeChangeSpeed = 3.0f;
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15.0f;
  engine::Handle<engine::Object> effectAvatar;
  engine::Handle<engine::Object> containEffectAvatar;
  engine::Handle<CreatePoolTerrains> poolTerrains;
  float oldSpeedGame = 1.0f;
  int oldIndexScenesNow = -1;
  float pointFirst = 0.0f;
  float distanEffect = 3.0f;
  float speedEffect = 0.25f;
  float oldTimeEffect = 0.0f;
  float oldTimeLoad = 0.0f;

 private:
  // The pool, looked up again if it was not there when this started.
  CreatePoolTerrains* Pool();
  // The instances of a scene, or null when the pool has no such scene.
  const std::vector<engine::Handle<engine::Object>>* ScenePieces(int scene);
  void EnsureStarted();
  void ClearQueue();
  void FinishBackFlight(bool handleSafe);
  void UpdateHighScore();
  void ShowScore();

  CopyPool badges_;
  bool startedWork_ = false;
  int emptySkips_ = 0;     // empty pool entries stepped over in one lay
  PiecesLoad mostOnShow_;  // counted once, when the pool is complete
};
