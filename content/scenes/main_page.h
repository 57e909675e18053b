// The main page as the scene holds it: the page's overlays, its run dialogs, banners and the
// after-run pages built by content/ui, with their game components attached and their buttons
// and touch area bound, all registered on the main camera's PageMainGame.
// Owns nothing after the build: the scene owns every object made here.
#pragma once

#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace content {

struct MainPageParts {
  engine::Handle<engine::Object> policeCar;  // template of the menu's police car
  engine::Handle<engine::Object> enemyLeft;  // template of the chaser
  engine::Handle<engine::Object> fakeCity;   // the far backdrop
  // The world's bend, which the settings switch on and off.
  engine::Handle<engine::Object> curvedWorld;
};

// Adds PageMainGame to `cameraObject` (which already carries the track, the camera follow and
// the intro animator) and builds everything it drives.
void BuildMainPage(engine::Handle<engine::Object> cameraObject, const MainPageParts& parts);

}  // namespace content
