// Finding an object of a built scene or view by name, the way a test reaches a widget that has no
// handle of its own: the first in pre-order (the root itself, then its children depth first),
// shown or not. Plain functions; nothing is kept.
#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace vxtest {

inline engine::Handle<engine::Object> FindDescendant(engine::Handle<engine::Object> root, std::string_view name) {
  if (!root) return {};
  if (root->Name() == name) return root;
  for (engine::Object* child : root->ChildrenView()) {
    if (engine::Handle<engine::Object> found = FindDescendant(child->Self(), name)) return found;
  }
  return {};
}

}  // namespace vxtest
