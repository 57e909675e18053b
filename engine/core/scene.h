// Scenes by name. content/ registers a builder per scene; the first registered (the loading
// scene) is built before frame 1. LoadScene switches at the end of the frame: every root not kept
// on scene change is destroyed and the queue runs again, then the builder runs as one batch.
// Owns the registry and the pending switch; the World owns the objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneLoad {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.0f : 0.0f; }

 private:
  friend class Scenes;
  bool done_ = false;
};

class Scenes {
 public:
  static void Register(std::string name, std::function<void()> builder);
  // Unknown name: logged, ignored. A later request in the same frame wins.
  static std::shared_ptr<SceneLoad> Load(const std::string& name);
  static const std::string& ActiveName();
  static bool Has(const std::string& name);

  // Frame loop: build the first registered scene / apply a requested switch (end of frame).
  static void BuildFirst();
  static void ApplyPending();
  static void Clear();
};

}  // namespace engine
