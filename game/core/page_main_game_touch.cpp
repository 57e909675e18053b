// PageMainGame: the touch input of a run — a swipe past its threshold is one hero command per
// touch, read while the finger is held and once more where it lifts; two close taps in quick
// succession ride the hoverboard — and the desktop keys, and the swipe thresholds the
// sensitivity setting moves. The rules themselves are touch_rules.h.
#include <cmath>

#include "engine/core/math.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/page_main_game_parts.h"
#include "game/core/touch_rules.h"
#include "game/runner/hero_controller.h"

using engine::Vector2;
using main_page::MainHero;

namespace {

const Vector2 kNoTap{-1000, -1000};

// Screen pixels per reference pixel, across and up.
float ScaleX() { return ReferenceScale(engine::Device::ScreenWidth(), Modules::KTCScenes.x, 480.0f); }
float ScaleY() { return ReferenceScale(engine::Device::ScreenHeight(), Modules::KTCScenes.y, 800.0f); }

}  // namespace

void PageMainGame::InputButtonDown(const engine::PointerEvent& e) {
  const LastTap last{oldTap, oldTap != kNoTap};
  if (TapCommand(last, e.position, ScaleX()) == TouchCommand::board) {
    ++commandsUseSkis;
    if (HeroController* hero = MainHero()) hero->UseSkis();
    oldTap = kNoTap;
    CancelInvoke("ResetDoubleTap");
  } else {
    oldTap = e.position;
    // Only the latest tap's window counts: an older reset must not end this one early.
    CancelInvoke("ResetDoubleTap");
    Invoke("ResetDoubleTap", kDoubleTapSeconds);
  }
  startPos = e.position;
  firstSwipe = true;
}

void PageMainGame::InputButtonUp(const engine::PointerEvent& e) {
  // A quick flick can pass the threshold and lift in the same frame, before any held frame saw
  // it: the release point gets the same rule as a held one.
  if (firstSwipe) FollowSwipe(e.position);
  EndTouch();
}

void PageMainGame::InputButtonStay(const engine::PointerEvent& e) {
  if (firstSwipe) FollowSwipe(e.position);
}

void PageMainGame::EndTouch() {
  oldSwipe.clear();
  firstSwipe = false;
}

void PageMainGame::FollowSwipe(engine::Vector2 at) {
  const TouchCommand command = SwipeCommand(startPos, at, SwipeRule{minSwipeDistX, minSwipeDistY, ScaleX(), ScaleY()});
  if (command == TouchCommand::none) return;
  HeroController* hero = MainHero();
  const bool first = oldSwipe.empty();
  // The direction words are short enough for the string's own buffer: no allocation here.
  switch (command) {
    case TouchCommand::right:
      if (hero) hero->MoveRight(first);
      oldSwipe = "right";
      break;
    case TouchCommand::left:
      if (hero) hero->MoveLeft(first);
      oldSwipe = "left";
      break;
    case TouchCommand::up:
      if (hero) hero->MoveUp(first);
      oldSwipe = "up";
      break;
    case TouchCommand::down:
      if (hero) hero->MoveDown(first);
      oldSwipe = "down";
      break;
    case TouchCommand::none:
    case TouchCommand::board: return;
  }
  firstSwipe = false;
}

void PageMainGame::ResetDoubleTap() { oldTap = kNoTap; }

void PageMainGame::ReadKeys() {
  HeroController* hero = MainHero();
  if (!hero) return;
  using engine::Input;
  using engine::Key;
  if (Input::KeyPressed(Key::Left)) hero->MoveLeft(true);
  if (Input::KeyPressed(Key::Right)) hero->MoveRight(true);
  if (Input::KeyPressed(Key::Up)) hero->MoveUp(true);
  if (Input::KeyPressed(Key::Down)) hero->MoveDown(true);
  if (Input::KeyPressed(Key::Space)) hero->UseSkis();
}

void PageMainGame::ApplySensitivity(int valueSensitivity) {
  // Halves go to the even number; with whole-number settings (50 - s) / 5 never ends in .5.
  const float k = std::nearbyint(static_cast<float>(50 - valueSensitivity) / 10.0f * 2.0f);
  minSwipeDistX = originSwipeDistX + k;
  minSwipeDistY = originSwipeDistY + k;
}
