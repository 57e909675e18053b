// The menu's buttons (see menu_buttons.h). The bottom tiles sit below the "Tap to play" prompt
// and above the screen's edge, where thumbs rest; the small round keys keep to the corners and
// edges, so the middle of the screen stays the tap to play.
#include "content/ui/menu_buttons.h"

#include <string>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/all_languages.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using namespace view;

constexpr Vector2 kTopLeft{0, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f};

MenuButton Keep(Handle<Object> object, engine::Button* button) {
  button->pressedTint = {0.82f, 0.82f, 0.82f, 1};
  return {object, HandleOf(button)};
}

// A big square key with its icon, and its name under it.
MenuButton Tile(const char* name, Handle<Object> menu, float x, const Color& colour, const engine::SpriteRef& icon,
                const std::string& text, const engine::FontRef& font, Handle<engine::Text>& label) {
  constexpr float kSide = 88;
  Handle<Object> o = Anchored(name, menu, {0.5f, 0}, kCentre, {x, 84}, {kSide, kSide});
  MenuButton b = Keep(o, RoundButton(o, 24, colour));
  Picture(Anchored("Icon", o, kCentre, kCentre, {0, 3}, {58, 58}), icon);
  engine::Text* t = ShadowText("Label", o, {0.5f, 0}, {0.5f, 1}, {0, -6}, {112, 30}, text, font, 22,
                               TextAnchor::MiddleCenter, palette::kInk, 2);
  t->GetObject().AddComponent<FitToWidth>()->authoredSize = 22;
  label = HandleOf(t);
  return b;
}

// A round key with an icon: the small keys of the corners and edges.
MenuButton RoundKey(const char* name, Handle<Object> parent, Vector2 anchor, Vector2 at, float side,
                    const Color& colour, const engine::SpriteRef& icon) {
  Handle<Object> o = Anchored(name, parent, anchor, kCentre, at, {side, side});
  MenuButton b = Keep(o, RoundButton(o, side / 2, colour));
  Picture(Anchored("Icon", o, kCentre, kCentre, {0, 2}, {side * 0.6f, side * 0.6f}), icon);
  return b;
}

// A green "+" at the right end of a counter pill: take more for free.
MenuButton PlusKey(const char* name, Handle<Object> counter, const engine::FontRef& font) {
  Handle<Object> o = Anchored(name, counter, {1, 0.5f}, kCentre, {-21, 0}, {34, 34});
  MenuButton b = Keep(o, RoundButton(o, 17, palette::kGreen));
  Label(Anchored("Plus", o, kCentre, kCentre, {0, 2}, {34, 34}), "+", font, 28, TextAnchor::MiddleCenter, palette::kInk)
      ->wrap = false;
  return b;
}

}  // namespace

MenuButtons BuildMenuButtons(Handle<Object> menu, Handle<Object> skisCounter, Handle<Object> keysCounter,
                             int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  MenuButtons m;

  // ---- The bottom row: leaderboard, characters, shop, online race ----
  m.ranking = Tile("ButtonRanking", menu, -165, palette::kBlue, icons.trophy, Entry(AllLanguages::menuTopRun, language),
                   fonts.a, m.textButTopRun);
  m.hero = Tile("ButtonHero", menu, -55, palette::kPurple, icons.avatarEmpty, Entry(AllLanguages::menuHero, language),
                fonts.a, m.textButHero);
  m.shop = Tile("ButtonShop", menu, 55, palette::kGreen, icons.coin, Entry(AllLanguages::menuShop, language), fonts.a,
                m.textButShop);
  m.online = Tile("ButtonOnline", menu, 165, palette::kRed, icons.play, Entry(AllLanguages::menuOnline, language),
                  fonts.a, m.textButOnline);

  // ---- Corners: settings under the coins, free boards and keys on their counters ----
  m.setting = RoundKey("ButtonSetting", menu, kTopRight, {-44, -100}, 56, palette::kBlue, icons.gear);
  m.skisMenu = PlusKey("ButtonSkisMenu", skisCounter, fonts.a);
  m.keyMenu = PlusKey("ButtonKeyMenu", keysCounter, fonts.a);

  // ---- Under the counters: missions and challenge, side by side above the title ----
  LabelledButton missions = MakeLabelledButton("ButtonMissions", menu, {0, 0}, {150, 46}, palette::kGreen,
                                               Entry(AllLanguages::menuMissions, language), fonts.a, 22);
  PlaceAt(missions.object, kTopLeft, {91, -100});
  m.missions = Keep(missions.object, missions.button);
  m.textButMission = HandleOf(missions.label);
  LabelledButton challenge = MakeLabelledButton("ButtonChallenge", menu, {0, 0}, {150, 46}, palette::kRed,
                                                Entry(AllLanguages::menuChallenge, language), fonts.a, 22);
  PlaceAt(challenge.object, kTopLeft, {251, -100});
  m.challenge = Keep(challenge.object, challenge.button);
  m.textButChallenge = HandleOf(challenge.label);

  // ---- Down the right, under the title: rate, share, invite, then the recorder's keys ----
  m.rate = RoundKey("ButtonRate", menu, kTopRight, {-40, -300}, 52, palette::kGold, icons.trophy);
  m.shareFacebook = RoundKey("ButtonShareFacebook", menu, kTopRight, {-40, -362}, 52, palette::kBlue, icons.play);
  m.inviteFacebook =
      RoundKey("ButtonInviteFacebook", menu, kTopRight, {-40, -424}, 52, palette::kPurple, icons.avatarEmpty);
  m.record = RoundKey("ButtonRecord", menu, kTopRight, {-40, -486}, 52, palette::kRed, icons.video);
  m.imgRecordIcon = HandleOf(m.record.object->FindChild("Icon")->GetComponentPtr<engine::Image>());
  m.stopRecord = RoundKey("ButtonStopRecord", menu, kTopRight, {-100, -486}, 52, palette::kFace, icons.pause);
  LabelledButton upload = MakeLabelledButton("ButtonUploadVideo", menu, {0, 0}, {150, 48}, palette::kBlue,
                                             Entry(AllLanguages::menuUpVideo, language), fonts.a, 20, icons.video);
  PlaceAt(upload.object, kTopRight, {-91, -548});
  m.uploadVideo = Keep(upload.object, upload.button);
  m.textButUpVideo = HandleOf(upload.label);
  return m;
}

}  // namespace content
