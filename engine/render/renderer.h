// Renderer: what draws an object. Game code switches renderers on and off (SetEnabled) without
// knowing what they draw; mesh, particle and shadow renderers derive from it.
#pragma once

#include "engine/core/component.h"

namespace engine {

class Renderer : public ComponentT<Renderer> {
 public:
  const char* TypeName() const override { return "Renderer"; }
};

}  // namespace engine
