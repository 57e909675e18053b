// The world's operations that belong to the frame, not to game code: the phases' walks over the
// live components, the destroy queue, the back key's and resume's default passes, the scene
// switch's sweep, and the clean world a test starts from. frame.cpp calls them in the frame's
// order; scene.cpp, the UI's back key and test set-up call the rest. Nothing here is owned: each
// call forwards to the one World.
#pragma once

#include "engine/core/world.h"

namespace engine {

struct WorldFrame {
  // Start for every awoken, enabled, not yet started component on an active object, in order.
  static void FlushStarts() { World::Get().FlushStarts(); }
  static void RunFixedUpdate() { World::Get().RunFixedUpdate(); }
  static void RunUpdate() { World::Get().RunUpdate(); }
  static void RunLateUpdate() { World::Get().RunLateUpdate(); }
  // Destroys whose delay has run out (phase 5, frozen at time scale 0).
  static void RunDelayedDestroys() { World::Get().RunDelayedDestroys(); }
  // OnDisable and OnDestroy of what was destroyed, children before parents, then the memory.
  static void RunDestroyQueue() { World::Get().RunDestroyQueue(); }
  static void DeliverApplicationResume() { World::Get().DeliverApplicationResume(); }
  // Offers the back press to enabled components on active objects in creation order until one
  // takes it. (Canvases put their own topmost-first pass in front of this.)
  static bool DeliverBackKey() { return World::Get().DeliverBackKey(); }
  // Destroys every root not kept on scene change, then runs the destroy queue again.
  static void DestroySceneRoots() { World::Get().DestroySceneRoots(); }
  // Destroys everything (templates too) and runs the queue: a clean world for the next test.
  static void Reset() { World::Get().Reset(); }
};

}  // namespace engine
