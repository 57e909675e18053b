// Builds the loading scene's objects.
#include "content/scenes/loading_scene.h"

#include "content/content.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/core/load_data_game.h"

namespace content {
namespace {
// Moves on to the main scene once the save is loaded (LoadDataGame loads it in Awake, before
// any Start), until the real loading flow with its progress bar replaces it.
class GoToMainScene : public engine::ComponentT<GoToMainScene> {
 public:
  const char* TypeName() const override { return "GoToMainScene"; }
  void Start() override { engine::Scenes::Load(kMainScene); }
};
}  // namespace

void BuildLoadingScene() {
  // The resource holder outlives the loading scene: it carries the shared resources and the
  // rivals loader into the main scene.
  engine::Handle<engine::Object> resources = engine::CreateObject("ListResources");
  resources->KeepOnSceneChange();

  engine::Handle<engine::Object> loader = engine::CreateObject("LoadDataGame");
  auto* load = loader->AddComponent<LoadDataGame>();
  load->listResources = resources;
  loader->AddComponent<GoToMainScene>();
}

}  // namespace content
