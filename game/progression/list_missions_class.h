// The two small records of missions and challenges kept in Modules, which the track's mission
// items and letters read: a mission item kind (its icon and the model placed on the track) and a
// challenge letter (its text and model).
// Plain values; they own no scene object, the handles only name templates registered at
// start-up.
#pragma once

#include <string>

#include "engine/core/asset_refs.h"
#include "engine/core/handle.h"

struct ListMissionsClass {
  engine::SpriteRef icon;
  engine::Handle<engine::Object> model;
};

struct ListChallengeClass {
  std::string value;
  engine::Handle<engine::Object> model;
};
