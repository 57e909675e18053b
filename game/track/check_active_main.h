// CheckActiveMain: ties the piece pool's activity to an object of the main scene, so the track
// pieces show only while that object (the world) does: the pool is activated when this object
// becomes active and deactivated when it becomes inactive. Does nothing while no pool is
// registered in Modules::poolTerrains.
// Owns nothing; lives on its object in the main scene. The pool itself outlives the scene.
#pragma once

#include "engine/core/component.h"

class CheckActiveMain : public engine::ComponentT<CheckActiveMain> {
 public:
  const char* TypeName() const override { return "CheckActiveMain"; }
  void OnEnable() override;
  void OnDisable() override;
};
