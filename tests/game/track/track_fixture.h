// The track tests' shared fixture: a clean engine and global record for every test, piece
// templates built the way content builds them (a TerrainInformation on the root, obstacles and
// items as children), a pool built from scene code lists, and a generator on a main camera.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/core/modules.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/item_information.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/terrain_controller.h"
#include "game/track/terrain_information.h"
#include "support/engine_test.h"

namespace tracktest {

using engine::Handle;
using engine::Object;

constexpr float kFrame = 1.0f / 60.0f;

struct PieceDef {
  std::string code;
  float length = 10.0f;
  std::vector<std::string> variants = {};
  int percentRan = 0;
  bool supportMenu = true;
};

class TrackTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Modules::gameGuide = "NO";  // the tutorial is opted into by the tests that need it
    engine::RandomSeed(7);
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }

  bool Logged(std::string_view part) const {
    for (const std::string& l : logLines) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // A bare piece template: only its TerrainInformation.
  static Handle<Object> PieceTemplate(const PieceDef& def) {
    Handle<Object> t = engine::World::Get().CreateTemplate("Piece" + def.code);
    auto* info = t->AddComponent<TerrainInformation>();
    info->codeTerrain = def.code;
    info->lengthTerrain = def.length;
    info->listTerrainRan = def.variants;
    info->percentRan = def.percentRan;
    info->supportMenu = def.supportMenu;
    return t;
  }

  // The pool object with these templates and scene code lists, registered in Modules, not built.
  CreatePoolTerrains* MakePool(const std::vector<Handle<Object>>& templates,
                               const std::vector<std::vector<std::string>>& scenes) {
    pool = engine::CreateObject("PoolTerrains");
    auto* build = pool->AddComponent<CreatePoolTerrains>();
    build->listTypeTerrain = templates;
    for (const auto& codes : scenes) build->listSceneTerrain.emplace_back(codes);
    Modules::poolTerrains = pool;
    return build;
  }

  // Builds every instance at once, as the loading screen's physics steps would.
  static void BuildAll(CreatePoolTerrains& build) {
    build.CallStart();
    for (int guard = 0; build.GetPercent() < 1.0f && guard < 10000; ++guard) build.FixedUpdate();
  }

  // Templates for every distinct code of `scenes` (length 10 unless `defs` says otherwise), the
  // pool built, and a generator on the main camera with these normal and bonus scenes.
  TerrainController* MakeTrack(const std::vector<std::vector<std::string>>& scenes, std::vector<int> normal,
                               std::vector<int> bonus, const std::vector<PieceDef>& defs = {}) {
    std::vector<Handle<Object>> templates;
    std::vector<std::string> made;
    for (const PieceDef& s : defs) {
      templates.push_back(PieceTemplate(s));
      made.push_back(s.code);
    }
    for (const auto& codes : scenes) {
      for (const std::string& c : codes) {
        if (std::find(made.begin(), made.end(), c) != made.end()) continue;
        templates.push_back(PieceTemplate({c}));
        made.push_back(c);
      }
    }
    BuildAll(*MakePool(templates, scenes));
    camera = engine::CreateObject("MainCamera");
    camera->AddComponent<engine::Camera>()->isMain = true;
    auto* tc = camera->AddComponent<TerrainController>();
    tc->listIndexScenesNormal = std::move(normal);
    tc->listIndexScenesBonus = std::move(bonus);
    return tc;
  }

  CreatePoolTerrains& Pool() const { return *pool->GetComponentPtr<CreatePoolTerrains>(); }
  Handle<Object> Instance(int scene, int position) const {
    return Pool().listUseTerrain[static_cast<size_t>(scene)].listTerrain[static_cast<size_t>(position)];
  }

  static TerrainInformation& Info(Handle<Object> piece) { return *piece->GetComponentPtr<TerrainInformation>(); }
  static std::vector<std::string> Codes(const TerrainController& tc) {
    std::vector<std::string> out;
    for (Handle<Object> p : tc.listShowTerrain) out.push_back(Info(p).codeTerrain);
    return out;
  }
  static std::vector<float> Zs(const TerrainController& tc) {
    std::vector<float> out;
    for (Handle<Object> p : tc.listShowTerrain) out.push_back(p->LocalPosition().z);
    return out;
  }

  Handle<Object> pool;
  Handle<Object> camera;
  std::vector<std::string> logLines;
};

}  // namespace tracktest
