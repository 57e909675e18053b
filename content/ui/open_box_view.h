// The mystery-box page's look: a bright full-screen page root (a canvas above the main page)
// with the coins, keys and boxes-left pills, the 3D view the page's own camera draws into, the
// prize's amount and name, its note, and the "tap" line; the whole page is one touch area. The
// camera, the box's place and the prize's turntable stand on a stage of their own, far below
// the city. Also the templates the page copies: the box, its aura (rays and a glow behind the
// prize) and the explosion (a flash, a ring and sparks) in front of it.
// It builds objects only; the scene owns them.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {
class Object;
}

namespace content {

struct OpenBoxView {
  engine::Handle<engine::Object> root, mainCamera;
  // A plain root (not under the canvas) with the camera, the box's place and the turntable.
  engine::Handle<engine::Object> stage, pointBox, itemBonus;
  // Behind the 3D view and in front of it.
  engine::Handle<engine::Object> auraParent, explosionParent;
  engine::Handle<engine::Button> tapScene;
  engine::Handle<engine::Text> textCoin, textKey, textBox, textStatus, textTitleItem, textNoteItem;
  // Templates.
  engine::Handle<engine::Object> mysteryBox, effectAura, effectExplosion;
};

// A hidden page root named "ContainOpenBox".
OpenBoxView BuildOpenBoxView(int language);

// Where the stage stands: far below the city, where no other camera looks.
inline constexpr engine::Vector3 kOpenBoxStage{300, -300, 0};
inline constexpr int kOpenBoxSortOrder = 20;

}  // namespace content
