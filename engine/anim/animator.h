// Animator: a state machine of clips driven by triggers. This is its trigger set, which the game
// sets and resets ("TriOpen", "TriClose"); states, transitions and sampling are built on it by
// the animation system. A trigger stays set until a transition consumes it or it is reset.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Animator : public ComponentT<Animator> {
 public:
  const char* TypeName() const override { return "Animator"; }
  void SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
  }
  void ResetTrigger(std::string_view name) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
  }
  bool IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
  }

 private:
  std::vector<std::string> triggers_;
};

}  // namespace engine
