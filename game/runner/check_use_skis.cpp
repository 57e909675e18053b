// CheckUseSkis: the back-carried board follows the inventory and the ridden board.
#include "game/runner/check_use_skis.h"

#include "game/core/modules.h"

void CheckUseSkis::FixedUpdate() {
  engine::Object* mesh = meshShowSkis.Get();
  if (!mesh) return;
  const engine::Object* bone = boneControllSkis.Get();
  const bool riding = bone && bone->ChildCount() > 0;
  const bool show = !riding && Modules::totalSkis > 0;
  // Only on a change: activating a subtree runs its enable calls.
  if (mesh->ActiveSelf() != show) mesh->SetActive(show);
}
