// Registration of the game's content with the engine.
#include "content/content.h"

#include "content/scenes/loading_scene.h"
#include "content/scenes/main_scene.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace content {

void RegisterAll() {
  engine::World& world = engine::World::Get();
  // Code also uses these indexes as bare numbers: AddTrain puts trains on layer 9, so renumbering
  // here means changing it there too.
  world.SetLayerName(8, "RNX-Terrain");
  world.SetLayerName(9, "RNX-Barrier");
  world.SetLayerName(10, "RNX-Hero");
  world.SetLayerName(11, "RNX-Night");
  engine::Scenes::Register(kLoadingScene, BuildLoadingScene);
  // BuildLoadingScreen hands this same name to LoadController as nameSceneLoad, so both must keep
  // using the constant.
  engine::Scenes::Register(kMainScene, BuildMainScene);
}

}  // namespace content
