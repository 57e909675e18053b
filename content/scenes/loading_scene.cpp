// Builds the loading scene's objects.
#include "content/scenes/loading_scene.h"

#include "engine/core/world.h"
#include "game/core/load_data_game.h"

namespace content {

void BuildLoadingScene() {
  // The resource holder outlives the loading scene: it carries the shared resources and the
  // rivals loader into the main scene.
  engine::Handle<engine::Object> resources = engine::CreateObject("ListResources");
  resources->KeepOnSceneChange();

  engine::Handle<engine::Object> loader = engine::CreateObject("LoadDataGame");
  auto* load = loader->AddComponent<LoadDataGame>();
  load->listResources = resources;
}

}  // namespace content
