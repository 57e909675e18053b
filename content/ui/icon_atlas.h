// The interface's icon atlas: one picture, drawn by our own code at first use, holding the coin,
// the key, the six power-ups, the mystery box, the eleven language flags, an empty avatar and a
// white disc the dialogs cut rounded corners from; a second picture holds the run's controls
// (pause, play, home, gear, the count-down ring, the tutorial arrow, a soft glow, a camera and a
// trophy), drawn white or in their own colours so a button's Image tint or background shows
// through; a third, one row high, holds the mission items (star, gem, soda can, cap,
// headphones).
// Owns the picture and the sprites over it; both live for the rest of the process once built.
#pragma once

#include <array>
#include <memory>

#include "engine/core/asset_refs.h"
#include "engine/render/texture.h"

namespace content {

struct IconAtlas {
  static constexpr int kSize = 512;
  // Side of one square icon in atlas pixels; flags are as wide and two thirds as tall.
  static constexpr int kIcon = 96;

  std::shared_ptr<engine::Picture> picture;
  engine::SpriteRef coin, key;
  // Hoverboard, sneakers, magnet, jetpack, 2x multiplier, hoverbike.
  std::array<engine::SpriteRef, 6> powerUps;
  engine::SpriteRef mysteryBox;
  // In the game's language order: English, Russian, French, German, Spanish, Portuguese, Arabic,
  // Japanese, Korean, Chinese, Vietnamese.
  std::array<engine::SpriteRef, 11> flags;
  engine::SpriteRef avatarEmpty;
  // A white anti-aliased disc and its four quarters (lower left, lower right, upper left, upper
  // right), tinted by an Image's colour to round a panel's corners.
  engine::SpriteRef disc;
  std::array<engine::SpriteRef, 4> discQuarters;

  // The controls' own picture, kControls across, laid out like the first.
  static constexpr int kControls = 512;
  std::shared_ptr<engine::Picture> controls;
  // White: two pause bars, a play triangle, a house, a gear, a thick ring (radial fills show
  // time left on it), a soft round glow fading to nothing at its edge, a video camera.
  engine::SpriteRef pause, play, home, gear, ring, glow, video;
  // In their own colours: a gold arrow pointing up (turn its object to point elsewhere) and a
  // gold trophy.
  engine::SpriteRef arrowUp, trophy;

  // The mission items' own picture: one row of kMissionItems icons, laid out like the others.
  static constexpr int kMissionItems = 5;
  std::shared_ptr<engine::Picture> missions;
  // In the order of the mission record's item kinds: a gold star, a blue gem, a red soda can, a
  // green cap, violet headphones, each in its own colours.
  std::array<engine::SpriteRef, kMissionItems> missionItems;
};

// Built on the first call.
IconAtlas& Icons();

}  // namespace content
