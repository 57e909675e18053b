// Puts the engine core back to a fresh process: no objects, no scenes, no frame hooks, clocks at
// zero. Fixtures call it before and after each test, then reset their own module.
#pragma once

#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace vxtest {

inline void CleanEngineCore() {
  engine::WorldFrame::Reset();
  engine::Scenes::Clear();
  engine::Frame::Hooks() = {};
  engine::Frame::Reset();
  engine::Time::Reset();
}

}  // namespace vxtest
