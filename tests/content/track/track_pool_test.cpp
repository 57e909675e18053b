// The loading scene's pool: every piece of every scene listed, and the moving trains given their
// horn.
#include <gtest/gtest.h>

#include <functional>

#include "content/scenes/loading_scene.h"
#include "content/track/track_data.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "game/runner/barrier_controller.h"
#include "game/track/create_pool_terrains.h"
#include "support/reset_process.h"

namespace {

TEST(TrackPool, ListsEveryScenesCodesAndGivesMovingTrainsTheirHorn) {
  vxtest::ResetProcess();
  const engine::AudioClipRef horn = engine::AudioClip::Create("TrainHorn", 1, std::vector<float>(480, 0.1f));
  engine::Handle<engine::Object> pool = content::BuildTrackPool(horn);
  auto* build = pool->GetComponentPtr<CreatePoolTerrains>();
  const SceneList& scenes = content::Track().scenes;
  ASSERT_EQ(build->listSceneTerrain.size(), scenes.scenes.size());
  for (size_t i = 0; i < scenes.scenes.size(); ++i) {
    EXPECT_EQ(build->listSceneTerrain[i].listTerrain, scenes.scenes[i].codes) << scenes.scenes[i].name;
  }
  int moving = 0, silent = 0;
  std::function<void(engine::Object&)> walk = [&](engine::Object& o) {
    if (auto* b = o.GetComponentPtr<BarrierController>()) {
      if (b->speedMove != 0.0f) {
        ++moving;
        EXPECT_EQ(b->audioHorn, horn) << o.Name();
      } else if (!b->audioHorn) {
        ++silent;
      }
    }
    for (engine::Object* child : o.ChildrenView()) walk(*child);
  };
  for (engine::Handle<engine::Object> piece : build->listTypeTerrain) walk(*piece);
  EXPECT_GT(moving, 0) << "the built-in track has moving trains";
  EXPECT_GT(silent, 0) << "standing obstacles stay silent";
  vxtest::ResetProcess();
}

}  // namespace
