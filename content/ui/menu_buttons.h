// The menu's buttons as an editor would lay them out over the main page's menu overlay: the row
// of big tiles at the bottom (leaderboard, characters, shop, online race), the settings key under
// the coin counter, the free-hoverboard and free-keys keys on their counters, the missions and
// challenge buttons down the left, and the rating, sharing, invitation and recording keys down
// the right. Each object is named after the page's handler it calls ("ButtonShop" for
// ButtonShopClick), so scripts and tests find them by name.
// It builds objects only, all under the menu overlay it is given; the scene binds the handlers
// and hides every button whose page or dialog it has not built.
#pragma once

#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class Object;
}

namespace content {

struct MenuButton {
  engine::Handle<engine::Object> object;
  engine::Handle<engine::Button> button;
};

struct MenuButtons {
  MenuButton ranking, hero, shop, online;  // the bottom row
  MenuButton setting, skisMenu, keyMenu;
  MenuButton missions, challenge;
  MenuButton rate, shareFacebook, inviteFacebook;
  MenuButton record, stopRecord, uploadVideo;
  // The labels the page relabels when the language changes (the upload key's own label: the
  // page's textButUpVideo is the save-me dialog's).
  engine::Handle<engine::Text> textButTopRun, textButHero, textButShop, textButOnline, textButMission, textButChallenge,
      textButUpVideo;
  // The record key's icon, tinted by the recording state.
  engine::Handle<engine::Image> imgRecordIcon;
};

// `menu` is the menu overlay; `skisCounter` and `keysCounter` are its counter pills, which carry
// the free-hoverboard and free-keys keys at their right ends.
MenuButtons BuildMenuButtons(engine::Handle<engine::Object> menu, engine::Handle<engine::Object> skisCounter,
                             engine::Handle<engine::Object> keysCounter, int language);

}  // namespace content
