// Building the piece pool one instance per physics step.
#include "game/track/create_pool_terrains.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/runner/high_items_controller.h"
#include "game/track/terrain_information.h"

using engine::Handle;
using engine::Object;

void CreatePoolTerrains::VisitHandles(engine::HandleVisitor& v) {
  v(listTypeTerrain);
  for (ListUseTerrain& scene : listUseTerrain) v(scene.listTerrain);
  v(listTerrainNow);
}

void CreatePoolTerrains::Awake() { GetObject().KeepOnSceneChange(); }

void CreatePoolTerrains::CallStart() {
  indexI = 0;
  indexJ = 0;
  totalObject = 0;
  for (const ListCodeTerrain& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
  listTerrainNow.clear();
  mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
  // Nothing to build is all built: the loading screen must not wait on 0 / 0.
  if (totalObject <= 0) return 1.0f;
  return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

Handle<Object> CreatePoolTerrains::FindTemplate(const std::string& code) const {
  for (Handle<Object> t : listTypeTerrain) {
    Object* o = t.Get();
    if (!o) continue;
    auto* info = o->GetComponentPtr<TerrainInformation>();
    if (info && info->codeTerrain == code) return t;
  }
  return {};
}

void CreatePoolTerrains::CloseFinishedScenes() {
  // A scene whose codes are all built is closed; one without codes (a data fault) closes at once
  // with an empty entry, so scene indices stay aligned and the build can still finish.
  while (indexI < static_cast<int>(listSceneTerrain.size()) &&
         indexJ >= static_cast<int>(listSceneTerrain[static_cast<size_t>(indexI)].listTerrain.size())) {
    listUseTerrain.emplace_back(std::move(listTerrainNow));
    listTerrainNow.clear();
    indexJ = 0;
    ++indexI;
  }
}

void CreatePoolTerrains::FixedUpdate() {
  if (!mesStart || runTime >= totalObject) return;
  CloseFinishedScenes();
  if (indexI >= static_cast<int>(listSceneTerrain.size())) return;

  const std::string& code = listSceneTerrain[static_cast<size_t>(indexI)].listTerrain[static_cast<size_t>(indexJ)];
  Handle<Object> piece;
  if (Handle<Object> source = FindTemplate(code)) {
    piece = engine::Instantiate(source, GetObject().Self());
    // A flight's air trail hangs its coins and power-ups on the farthest piece on show; the
    // room is made now, so no flight grows a piece's child list.
    if (HighItemsController* air = HighItemsController::Find()) {
      piece->ReserveChildren(piece->ChildCount() + static_cast<int>(air->listCoins.size() + air->listItems.size()));
    }
    if (auto* info = piece->GetComponentPtr<TerrainInformation>()) info->GetStart();
    piece->SetActive(false);
  } else {
    engine::Log("TRACK",
                "no piece template has the code \"" + code + "\" (scene " + std::to_string(indexI) + ", position " +
                    std::to_string(indexJ) + "); that place stays empty",
                engine::LogLevel::Warn);
  }
  listTerrainNow.push_back(piece);
  ++runTime;
  ++indexJ;
  CloseFinishedScenes();
}
