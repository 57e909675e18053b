// Renderer: what draws an object. Game code switches renderers on and off (SetEnabled) without
// knowing what they draw; mesh, particle and shadow renderers derive from it
// (ComponentT<MeshRenderer, Renderer>). A plain Renderer draws nothing.
// Owns nothing; lives on its object like any component.
#pragma once

#include "engine/core/component.h"

namespace engine {

class Renderer : public ComponentT<Renderer> {
 public:
  const char* TypeName() const override { return "Renderer"; }
};

}  // namespace engine
