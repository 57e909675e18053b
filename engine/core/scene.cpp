// Scene registry and the end-of-frame switch.
#include "engine/core/scene.h"

#include "engine/core/internal/world_frame.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Holds named scene builders and switches scenes in two steps: Load only records the request, and
// ApplyPending later clears the old roots, builds and marks the load done. Build sets the active
// name after the builder returns but before the batch ends, so the builder itself still reads the
// previous name.
struct Registry {
  std::vector<std::pair<std::string, std::function<void()>>> scenes;
  std::string active;
  std::string pending;
  std::shared_ptr<SceneLoad> pendingLoad;
};
Registry& R() {
  static Registry r;
  return r;
}
const std::function<void()>* FindBuilder(const std::string& name) {
  for (auto& [n, b] : R().scenes) {
    // Points into the list, so it is valid only until a Register makes the list grow.
    if (n == name) return &b;
  }
  return nullptr;
}
void Build(const std::string& name, const std::function<void()>& builder) {
  World& w = World::Get();
  w.BeginBatch();
  builder();
  R().active = name;
  w.EndBatch();
}
}  // namespace

void Scenes::Register(std::string name, std::function<void()> builder) {
  for (auto& [n, b] : R().scenes) {
    if (n == name) {
      // Replaced in place, so the scene BuildFirst picks does not change.
      b = std::move(builder);
      return;
    }
  }
  R().scenes.emplace_back(std::move(name), std::move(builder));
}

std::shared_ptr<SceneLoad> Scenes::Load(const std::string& name) {
  if (!FindBuilder(name)) {
    Log("CORE", "LoadScene: no scene named \"" + name + "\"; ignored", LogLevel::Warn);
    return nullptr;
  }
  // The earlier caller's SceneLoad stays not done for good.
  if (R().pendingLoad) R().pendingLoad.reset();  // the later request wins
  R().pending = name;
  R().pendingLoad = std::make_shared<SceneLoad>();
  return R().pendingLoad;
}

const std::string& Scenes::ActiveName() { return R().active; }
bool Scenes::Has(const std::string& name) { return FindBuilder(name) != nullptr; }

void Scenes::BuildFirst() {
  if (R().scenes.empty()) return;
  auto [name, builder] = R().scenes.front();
  Build(name, builder);
}

void Scenes::ApplyPending() {
  if (R().pending.empty()) return;
  std::string name;
  name.swap(R().pending);
  std::shared_ptr<SceneLoad> load = std::move(R().pendingLoad);
  WorldFrame::DestroySceneRoots();
  const std::function<void()>* builder = FindBuilder(name);
  if (builder) Build(name, *builder);
  if (load) load->done_ = true;
}

void Scenes::Clear() { R() = Registry{}; }

}  // namespace engine
