// PageMainGame: the touch input of a run — a swipe past its threshold is one hero command per
// touch, two close taps in quick succession ride the hoverboard — and the desktop keys, and the
// swipe thresholds the sensitivity setting moves.
#include <cmath>

#include "engine/core/math.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/page_main_game_parts.h"
#include "game/runner/hero_controller.h"

using engine::Vector2;
using main_page::MainHero;

namespace {

constexpr float kDoubleTapRef = 10.0f;  // reference pixels between the taps of a double tap
constexpr float kDoubleTapTime = 0.25f;
const Vector2 kNoTap{-1000, -1000};

// Screen pixels per reference pixel, across and up.
float ScaleX() {
  const float ref = Modules::KTCScenes.x > 0 ? Modules::KTCScenes.x : 480.0f;
  return static_cast<float>(engine::Device::ScreenWidth()) / ref;
}
float ScaleY() {
  const float ref = Modules::KTCScenes.y > 0 ? Modules::KTCScenes.y : 800.0f;
  return static_cast<float>(engine::Device::ScreenHeight()) / ref;
}

}  // namespace

void PageMainGame::InputButtonDown(const engine::PointerEvent& e) {
  const Vector2 d = e.position - oldTap;
  const float limit = ScaleX() * kDoubleTapRef;
  if (d.x * d.x + d.y * d.y <= limit * limit) {
    ++commandsUseSkis;
    if (HeroController* hero = MainHero()) hero->UseSkis();
    oldTap = kNoTap;
    CancelInvoke("ResetDoubleTap");
  } else {
    oldTap = e.position;
    // Only the latest tap's window counts: an older reset must not end this one early.
    CancelInvoke("ResetDoubleTap");
    Invoke("ResetDoubleTap", kDoubleTapTime);
  }
  startPos = e.position;
  firstSwipe = true;
}

void PageMainGame::InputButtonUp(const engine::PointerEvent&) {
  oldSwipe.clear();
  firstSwipe = false;
}

void PageMainGame::InputButtonStay(const engine::PointerEvent& e) {
  if (!firstSwipe) return;
  const float signedX = e.position.x - startPos.x;
  const float signedY = e.position.y - startPos.y;
  const float dx = std::fabs(signedX);
  const float dy = std::fabs(signedY);
  HeroController* hero = MainHero();
  const bool first = oldSwipe.empty();
  // The direction words are short enough for the string's own buffer: no allocation here.
  if (dx > dy) {
    if (dx <= minSwipeDistX * ScaleX()) return;
    if (signedX > 0) {
      if (hero) hero->MoveRight(first);
      oldSwipe = "right";
    } else {
      if (hero) hero->MoveLeft(first);
      oldSwipe = "left";
    }
  } else {
    if (dy <= minSwipeDistY * ScaleY()) return;
    if (signedY > 0) {
      if (hero) hero->MoveUp(first);
      oldSwipe = "up";
    } else {
      if (hero) hero->MoveDown(first);
      oldSwipe = "down";
    }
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
