// The interface's roots by their names in the game's record: the six page roots and every
// dialog, each with where to find its object now. The dump's "ui" lists the shown ones by these
// names; a new page or dialog joins with one row in ui_roots.cpp.
// Owns nothing: every row reads a handle the record or the main page holds (null while the scene
// is not loaded, or before content/ has set it).
// Lifetime: a constant table for the whole process.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/handle.h"

namespace engine {
class Object;
}

enum class UiRootKind { page, dialog };

struct UiRoot {
  std::string_view name;  // the field's name in Modules or PageMainGame
  UiRootKind kind;
  engine::Handle<engine::Object> (*find)();
};

std::span<const UiRoot> UiRoots();
