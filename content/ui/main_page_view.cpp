// The main page's layout (see main_page_view.h). Counters and buttons hang from the screen's
// corners and edges so a wider or taller phone keeps them where a thumb expects them; only the
// title and the tap prompt are centred.
#include "content/ui/main_page_view.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/anim/animator.h"
#include "engine/anim/ui_clips.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/core/deactive_message_box.h"
#include "game/ui/all_languages.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;
using namespace view;

constexpr Vector2 kTopLeft{0, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f};
constexpr float kLetterTile = 40;
// The game's colour for a letter of the challenge still to find.
constexpr Color kLetterToFind{0.0f, 40.0f / 255.0f, 70.0f / 255.0f, 1};
// How long the reward pop-up stays.
constexpr float kBonusShowSeconds = 2.5f;

// A translucent dark pill holding an icon on its left and a value: the look of every counter.
struct Counter {
  Handle<Object> pill;
  // Raw pointer for use during building; BuildMainPageView turns it into a handle before storing
  // it in the view.
  engine::Text* value = nullptr;
};
Counter MakeCounter(const char* name, Handle<Object> parent, Vector2 anchor, Vector2 pivot, Vector2 at, Vector2 size,
                    const engine::SpriteRef& icon, const std::string& start, const engine::FontRef& font,
                    const char* valueName, bool valueRight = false) {
  Counter c;
  c.pill = Anchored(name, parent, anchor, pivot, at, size);
  RoundedFill(c.pill, size.y / 2, palette::kPill);
  const float s = size.y + 10;
  Handle<Object> io = Anchored("Icon", c.pill, {0, 0.5f}, {0.5f, 0.5f}, {size.y * 0.42f, 0}, {s, s});
  Picture(io, icon);
  const float left = s * 0.9f;
  c.value = ShadowText(valueName, c.pill, {0, 0.5f}, {0, 0.5f}, {left, 1}, {size.x - left - 14, size.y}, start, font,
                       size.y * 0.62f, valueRight ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft, palette::kInk, 2);
  return c;
}

// The "Tap to play" breath: a slow swell and settle, looping.
engine::ControllerRef PulseController() {
  // Built by the lambda on the first call and shared by later ones, so a change to this controller
  // reaches each animator that uses it.
  static const engine::ControllerRef controller = [] {
    auto clip = std::make_shared<engine::AnimationClip>("Pulse", 1.4f, engine::WrapMode::Loop);
    // The empty path targets the animated object itself. The first and last keys are equal, so the
    // loop restarts without a jump.
    clip->AddTrack("", engine::TrackProperty::LocalScale)
        .Key(0, Vector3(1))
        .Key(0.7f, Vector3(1.09f, 1.09f, 1))
        .Key(1.4f, Vector3(1));
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Pulse", clip, engine::WrapMode::Loop);
    return engine::ControllerRef(c);
  }();
  return controller;
}

// "+N": the text rises 70 px and fades out in half a second, from the moment a copy wakes.
engine::ControllerRef RiseController() {
  static const engine::ControllerRef controller = [] {
    auto clip = std::make_shared<engine::AnimationClip>("Rise", 0.5f, engine::WrapMode::Once);
    // The path is a child's name and must match the "TextXPoint" text made in the
    // PanelEffectAddPoint template.
    clip->AddTrack("TextXPoint", engine::TrackProperty::LocalPosition).Key(0, Vector3(0)).Key(0.5f, Vector3(0, 70, 0));
    // The text swells past full size and settles at 0.22 s, before the fade starts at 0.28 s.
    clip->AddTrack("TextXPoint", engine::TrackProperty::LocalScale)
        .Key(0, Vector3(0.6f, 0.6f, 1))
        .Key(0.12f, Vector3(1.25f, 1.25f, 1))
        .Key(0.22f, Vector3(1));
    // Alpha stays full until 0.28 s, then drops to zero over the last 0.22 s. This track drives
    // the root's group, so the text fades together with its shadow.
    clip->AddTrack("", engine::TrackProperty::GroupAlpha).Key(0, 1.0f).Key(0.28f, 1.0f).Key(0.5f, 0.0f);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Rise", clip, engine::WrapMode::Once);
    return engine::ControllerRef(c);
  }();
  return controller;
}

// The reward: it pops in (scale 0.4 -> 1.12 -> 1, fading in), stays, fades out and hides itself
// (DeactiveBox) at kBonusShowSeconds.
engine::ControllerRef BonusPopController() {
  static const engine::ControllerRef controller = [] {
    auto clip = std::make_shared<engine::AnimationClip>("Show", kBonusShowSeconds, engine::WrapMode::Once);
    clip->AddTrack("", engine::TrackProperty::LocalScale)
        .Key(0, Vector3(0.4f, 0.4f, 1))
        .Key(0.16f, Vector3(1.12f, 1.12f, 1))
        .Key(0.28f, Vector3(1))
        .Key(kBonusShowSeconds - 0.25f, Vector3(1))
        .Key(kBonusShowSeconds, Vector3(0.85f, 0.85f, 1));
    clip->AddTrack("", engine::TrackProperty::GroupAlpha)
        .Key(0, 0.0f)
        .Key(0.12f, 1.0f)
        .Key(kBonusShowSeconds - 0.25f, 1.0f)
        .Key(kBonusShowSeconds, 0.0f);
    clip->AddTrack("Back/Glow", engine::TrackProperty::LocalScale)
        .Key(0, Vector3(0.6f, 0.6f, 1))
        .Key(0.35f, Vector3(1.15f, 1.15f, 1))
        .Key(0.7f, Vector3(1));
    clip->AddEvent(kBonusShowSeconds, engine::kEventDeactiveBox);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Show", clip, engine::WrapMode::Once);
    return engine::ControllerRef(c);
  }();
  return controller;
}

void BuildTitle(Handle<Object> menu, const engine::FontPair& fonts) {
  Handle<Object> title = Anchored("Title", menu, {0.5f, 1}, kCentre, {0, -200}, {440, 120});
  // A soft violet glow behind the word lifts it off any sky.
  Handle<Object> glow = Rect("Glow", title, {0, 0}, {520, 220});
  Picture(glow, Icons().glow, {0.45f, 0.25f, 0.95f, 0.55f})->keepRatio = false;
  Handle<Object> word = Stretched("Word", title);
  // The bold face of the family reads as a logo; the colour tag gives "DROME" the gold accent.
  const engine::FontRef bold = fonts.b ? fonts.b : fonts.a;
  OutlinedTitle(word, "VEXADROME", "VEXA<color=#FFC928>DROME</color>", bold, 60, palette::kInk,
                {0.16f, 0.06f, 0.36f, 1}, 4);
  // A gold speed stripe under the word.
  Handle<Object> stripe = Rect("Stripe", title, {0, -52}, {300, 10});
  RoundedFill(stripe, 5, palette::kGold);
  // The stripe ends at x = 150 and this piece covers 161 to 191, leaving a gap of 11 that makes it
  // look like a broken-off tail.
  Handle<Object> stripe2 = Rect("StripeTail", title, {176, -52}, {30, 10});
  RoundedFill(stripe2, 5, {1, 0.55f, 0.1f, 1});
}

// Thin white cracks spreading from two impacts, as if the screen took a hit.
void BuildCracks(Handle<Object> panel) {
  struct Impact {
    Vector2 at;
    int rays;
    float length, turn;
  };
  const Impact impacts[] = {{{-70, 120}, 9, 260, 7}, {{120, -210}, 7, 190, 21}};
  for (const Impact& im : impacts) {
    Handle<Object> hub = Rect("Impact", panel, im.at, {1, 1});
    for (int i = 0; i < im.rays; ++i) {
      const float angle = im.turn + 360.0f * static_cast<float>(i) / static_cast<float>(im.rays);
      // Uneven lengths and a kink half-way make it read as glass, not as a star.
      const float len = im.length * (0.55f + 0.45f * std::fabs(std::sin(static_cast<float>(i) * 2.3f + im.turn)));
      for (int seg = 0; seg < 2; ++seg) {
        const float a = (angle + (seg == 0 ? 0.0f : 9.0f * ((i % 2) ? 1.0f : -1.0f))) * engine::kDeg2Rad;
        const float from = seg == 0 ? 0.0f : len * 0.5f;
        const float segLen = len * 0.5f + 2;
        const Vector2 mid = Vector2(std::cos(a), std::sin(a)) * (from + segLen / 2);
        Handle<Object> line = Rect("Crack", hub, mid, {segLen, seg == 0 ? 2.6f : 1.8f});
        line->SetLocalEulerAngles({0, 0, a * engine::kRad2Deg});
        Picture(line, {}, {1, 1, 1, 0.8f});
      }
    }
    // Rings of short chords round the impact.
    for (int ring = 1; ring <= 2; ++ring) {
      const float r = 26.0f * static_cast<float>(ring) + 10;
      for (int i = 0; i < im.rays; ++i) {
        const float a =
            (im.turn + 360.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(im.rays)) * engine::kDeg2Rad;
        const float chord = 2 * r * std::sin(engine::kPi / static_cast<float>(im.rays)) * 0.8f;
        Handle<Object> line = Rect("Chord", hub, Vector2(std::cos(a), std::sin(a)) * r, {chord, 1.6f});
        line->SetLocalEulerAngles({0, 0, a * engine::kRad2Deg + 90});
        Picture(line, {}, {1, 1, 1, 0.55f});
      }
    }
  }
}

Handle<Object> BuildScoreToBeat(const char* name, Handle<Object> parent, Vector2 at, const std::string& label,
                                const engine::FontRef& font) {
  Handle<Object> panel = Anchored(name, parent, kTopLeft, {0, 1}, at, {210, 58});
  RoundedFill(panel, 29, palette::kPill);
  Handle<Object> ring = Anchored("Ring", panel, {0, 0.5f}, kCentre, {29, 0}, {56, 56});
  Picture(ring, Icons().disc, palette::kGold);
  Handle<Object> avatar = Anchored("Avatar", panel, {0, 0.5f}, kCentre, {29, 0}, {48, 48});
  Picture(avatar, Icons().avatarEmpty);
  ShadowText("TextHighScore", panel, {0, 0.5f}, {0, 0.5f}, {64, 1}, {136, 50}, label, font, 22, TextAnchor::MiddleLeft,
             palette::kInk, 2);
  panel->SetActive(false);
  return panel;
}

}  // namespace

void LetterTile::Follow() {
  const auto* letter = GetObject().GetComponentPtr<engine::Text>();
  auto* tile = GetObject().GetComponentPtr<engine::Image>();
  if (!letter || !tile) return;
  const Color c = letter->GetColor();
  const bool found = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.5f;
  const Color want = found ? Color{0.10f, 0.12f, 0.32f, 0.92f} : Color{1, 1, 1, 0.96f};
  if (tile->GetColor() != want) tile->SetColor(want);
}

MainPageView BuildMainPageView(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  MainPageView v;

  v.canvas = engine::CreateObject("MainPageUI");
  v.canvas->AddComponent<engine::Canvas>()->sortOrder = kMainPageSortOrder;

  v.touchObject = Stretched("TouchArea", v.canvas);
  v.touchObject->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  v.touchArea = HandleOf(v.touchObject->AddComponent<engine::TouchArea>());

  // ---- Menu ----
  v.containUIMenu = Stretched("ContainUIMenu", v.canvas);
  BuildTitle(v.containUIMenu, fonts);
  Counter skis = MakeCounter("Skis", v.containUIMenu, kTopLeft, {0, 1}, {16, -18}, {122, 46}, icons.powerUps[0], "0",
                             fonts.a, "TextTotalSkis");
  v.textTotalSkis = v.textSkis = HandleOf(skis.value);
  v.parentSkis = Anchored("ParentSkis", skis.pill, {1, 0}, kCentre, {-30, -24}, {1, 1});
  Counter keys = MakeCounter("Keys", v.containUIMenu, kTopLeft, {0, 1}, {150, -18}, {122, 46}, icons.key, "0", fonts.a,
                             "TextTotalKeys");
  v.textTotalKeys = v.textKey = HandleOf(keys.value);
  v.parentKey = Anchored("ParentKey", keys.pill, {1, 0}, kCentre, {-30, -24}, {1, 1});
  Counter coins = MakeCounter("Coins", v.containUIMenu, kTopRight, {1, 1}, {-16, -18}, {150, 46}, icons.coin, "0",
                              fonts.a, "TextTotalCoins", true);
  v.textTotalCoins = HandleOf(coins.value);

  Handle<Object> tap = Anchored("TapToPlay", v.containUIMenu, {0.5f, 0}, kCentre, {0, 170}, {420, 80});
  tap->AddComponent<engine::Animator>()->SetController(PulseController());
  // A dark pill keeps the prompt readable over a bright sky or a pale road.
  Handle<Object> tapPill = Rect("Pill", tap, {0, 0}, {360, 78});
  RoundedFill(tapPill, 39, palette::kPill);
  engine::Text* tapText = ShadowText("TextTapToPlay", tap, kCentre, kCentre, {0, 0}, {330, 80},
                                     Entry(AllLanguages::menuTapToPlay, language), fonts.a, 46,
                                     TextAnchor::MiddleCenter, palette::kInk, 3.5f);
  v.textTapToPlay = HandleOf(tapText);
  v.menuButtons = BuildMenuButtons(v.containUIMenu, skis.pill, keys.pill, language);

  // ---- Run ----
  v.containUIPlay = Stretched("ContainUIPlay", v.canvas);
  Handle<Object> play = v.containUIPlay;

  Handle<Object> scorePill = Anchored("Score", play, kTopRight, {1, 1}, {-14, -16}, {236, 56});
  RoundedFill(scorePill, 28, palette::kPill);
  v.textScorePlay = HandleOf(ShadowText("TextScorePlay", scorePill, {1, 0.5f}, {1, 0.5f}, {-18, 1}, {190, 52},
                                        "0000000", fonts.a, 38, TextAnchor::MiddleRight, palette::kInk, 2.5f));
  Handle<Object> badge = Anchored("Multiplier", scorePill, {0, 0.5f}, kCentre, {-10, 0}, {66, 66});
  Picture(badge, icons.disc, {0.98f, 0.78f, 0.18f, 1});
  Handle<Object> badgeFace = Rect("Face", badge, {0, 0}, {58, 58});
  Picture(badgeFace, icons.disc, palette::kPurple);
  v.textXPointPlay = HandleOf(ShadowText("TextXPointPlay", badge, kCentre, kCentre, {0, 1}, {60, 50}, "x1", fonts.a, 28,
                                         TextAnchor::MiddleCenter, palette::kInk, 2));
  Counter runCoins = MakeCounter("CoinPlay", play, kTopRight, {1, 1}, {-14, -80}, {160, 42}, icons.coin, "0", fonts.a,
                                 "TextCoinPlay", true);
  v.textCoinPlay = HandleOf(runCoins.value);
  v.textHighScore = HandleOf(ShadowText("TextHighScore", play, kTopRight, {1, 1}, {-20, -128}, {220, 30}, "0", fonts.a,
                                        22, TextAnchor::MiddleRight, palette::kGold, 2));

  // Pause: a round blue key; its own Image is the background the status component greys out.
  Handle<Object> pauseShadow = Anchored("ButtonPauseGameShadow", play, kTopLeft, kCentre, {52, -55}, {76, 76});
  Picture(pauseShadow, icons.disc, {0.05f, 0.12f, 0.35f, 1});
  v.buttonPause = Anchored("ButtonPauseGame", play, kTopLeft, kCentre, {52, -52}, {76, 76});
  auto* pauseImage = v.buttonPause->AddComponent<engine::Image>();
  pauseImage->SetSprite(icons.disc);
  pauseImage->SetColor(palette::kBlue);
  v.buttonPauseImage = HandleOf(pauseImage);
  v.buttonPauseButton = HandleOf(v.buttonPause->AddComponent<engine::Button>());
  Handle<Object> pauseRing = Rect("Ring", v.buttonPause, {0, 0}, {68, 68});
  Picture(pauseRing, icons.ring, {1, 1, 1, 0.35f});
  Handle<Object> pauseIcon = Rect("Icon", v.buttonPause, {0, 0}, {40, 40});
  Picture(pauseIcon, icons.pause);

  v.containMesItems = Anchored("ContainMesItems", play, {1, 0.62f}, kCentre, {0, 0}, {0, 0});
  v.containButtonBuy = Anchored("ContainButtonBuy", play, {0, 0.22f}, kCentre, {66, 0}, {0, 0});
  v.containEffectAddPoint = Stretched("ContainEffectAddPoint", play);

  // Under the pause button: the score column on the right keeps the top row to itself.
  v.panelHighScoreNow =
      BuildScoreToBeat("PanelHighScoreNow", play, {16, -102}, Entry(AllLanguages::playHighScore, language), fonts.a);
  v.panelViewEnemy = BuildScoreToBeat("PanelViewEnemy", play, {16, -102}, "", fonts.a);

  v.panelGameGuide = Anchored("PanelGameGuide", play, kCentre, kCentre, {0, -20}, {400, 360});
  {
    Handle<Object> g = v.panelGameGuide;
    // The pill is a sibling drawn first: a child would cover the text.
    Handle<Object> back = Anchored("GuideBack", g, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 70});
    RoundedFill(back, 30, palette::kPill);
    Handle<Object> text = Anchored("TextGuide", g, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 70});
    Label(text, Entry(AllLanguages::playSwipeLeft, language), fonts.a, 38, TextAnchor::MiddleCenter, palette::kInk)
        ->wrap = false;
    text->AddComponent<FitToWidth>()->authoredSize = 38;
    // The game turns "ArrowGuide" to point the way: at rest it points left ("Swipe left"), half
    // a turn right, three quarters up, a quarter down. The drawn arrow points up, so it sits a
    // quarter turn round inside.
    Handle<Object> arrow = Rect("ArrowGuide", g, {0, 10}, {150, 150});
    Handle<Object> art = Rect("Art", arrow, {0, 0}, {150, 150});
    art->SetEulerAngles({0, 0, 90});
    Picture(art, icons.arrowUp);
    Handle<Object> item = Rect("IconItemBuy", g, {0, -130}, {96, 96});
    Picture(item, icons.powerUps[5])->SetEnabled(false);
  }
  v.panelGameGuide->SetActive(false);

  // The mission's count under the score to beat: the item's icon and "collected/required".
  {
    // Narrow enough to keep clear of the timers' left column when a third row of them opens.
    v.panelMissions = Anchored("PanelMissions", play, kTopLeft, {0, 1}, {16, -172}, {100, 46});
    RoundedFill(v.panelMissions, 23, palette::kPill);
    Handle<Object> ring = Anchored("Ring", v.panelMissions, {0, 0.5f}, kCentre, {23, 0}, {50, 50});
    Picture(ring, icons.disc, palette::kGreen);
    Handle<Object> icon = Anchored("IconMissions", v.panelMissions, {0, 0.5f}, kCentre, {23, 1}, {44, 44});
    Picture(icon, icons.missionItems[0]);
    Handle<Object> holder = Anchored("TextMissions", v.panelMissions, {0, 0.5f}, {0, 0.5f}, {48, 0}, {48, 44});
    v.textMissions = HandleOf(ShadowText("TextMissions", holder, kCentre, kCentre, {0, 1}, {48, 44}, "0/0", fonts.a, 22,
                                         TextAnchor::MiddleCenter, palette::kInk, 2));
    v.panelMissions->SetActive(false);
  }
  // The challenge's word along the bottom: one tile per letter, laid out in a row by "Content"
  // (the game copies "Text" for every letter after the first). A letter still to find is dark on
  // a white tile; a found one turns yellow and its tile dark, so it lights up.
  {
    v.panelChallenge = Anchored("PanelChallenge", play, {0.5f, 0}, {0.5f, 0}, {0, 14}, {400, kLetterTile});
    Handle<Object> content =
        Anchored("Content", v.panelChallenge, kCentre, kCentre, {0, 0}, {kLetterTile, kLetterTile});
    auto* row = content->AddComponent<engine::LayoutGroup>();
    row->direction = engine::LayoutGroup::Direction::Horizontal;
    row->spacing = 5;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->fitContent = true;
    Handle<Object> letter = Anchored("Text", content, kCentre, kCentre, {0, 0}, {kLetterTile, kLetterTile});
    Picture(letter, icons.disc, palette::kInk);
    engine::Text* t = Label(letter, "V", fonts.a, 30, TextAnchor::MiddleCenter, kLetterToFind);
    t->wrap = false;
    letter->AddComponent<LetterTile>();
    v.textChallenge = HandleOf(t);
    v.panelChallenge->SetActive(false);
  }

  // The reward pop-up: a glow and the pill first, then the content the game fills (its icon, the
  // amount paid, a title when there is one). It pops in when shown and hides itself 2.5 s later.
  {
    v.panelBonus = Anchored("PanelBonus", play, {0.5f, 0}, {0.5f, 0}, {0, 64}, {210, 64});
    v.panelBonus->AddComponent<engine::UiGroup>();
    Handle<Object> back = Stretched("Back", v.panelBonus);
    Handle<Object> glow = Rect("Glow", back, {0, 0}, {330, 170});
    Picture(glow, icons.glow, {1.0f, 0.82f, 0.25f, 0.6f})->keepRatio = false;
    Handle<Object> pill = Stretched("Pill", back);
    Card(pill, 32, {0.45f, 0.22f, 0.86f, 0.96f}, palette::kGold, 4);
    Handle<Object> content = Stretched("Content", v.panelBonus);
    Handle<Object> ring = Anchored("IconBonus", content, {0, 0.5f}, kCentre, {38, 2}, {62, 62});
    Picture(ring, icons.coin);
    // The amount and the title's shadows sit with the back, so "Content" holds only its three.
    Handle<Object> amount = Anchored("TextValue", content, {0, 0.5f}, {0, 0.5f}, {74, 1}, {124, 56});
    engine::Text* value = Label(amount, "x500", fonts.a, 38, TextAnchor::MiddleCenter, palette::kGold);
    value->wrap = false;
    amount->AddComponent<FitToWidth>()->authoredSize = 38;
    Handle<Object> title = Anchored("TextTitle", content, {0.5f, 1}, {0.5f, 0}, {0, 6}, {300, 36});
    engine::Text* heading =
        Label(title, Entry(AllLanguages::playBonus, language), fonts.a, 28, TextAnchor::MiddleCenter, palette::kInk);
    heading->wrap = false;
    title->AddComponent<FitToWidth>()->authoredSize = 28;
    for (engine::Text* face : {value, heading}) {
      Handle<Object> shadow = engine::CreateObject(face->GetObject().Name() + "Shadow", back);
      shadow->AddComponent<engine::RectTransform>();
      Label(shadow, "", face->GetFont(), face->FontSize(), TextAnchor::MiddleCenter, {0, 0, 0, 0});
      auto* follow = shadow->AddComponent<LabelShadow>();
      follow->face = HandleOf(face);
      follow->drop = {0, -3};
      follow->alpha = palette::kShadow.a;
      follow->Follow();
    }
    v.textBonus = HandleOf(value);
    v.panelBonus->AddComponent<DeactiveMessageBox>();
    v.panelBonus->AddComponent<engine::Animator>()->SetController(BonusPopController());
    v.panelBonus->SetActive(false);
  }

  v.panelCrackGlass = Stretched("PanelCrackGlass", play);
  Picture(v.panelCrackGlass, {}, {0.8f, 0.9f, 1, 0.06f});
  BuildCracks(v.panelCrackGlass);
  v.panelCrackGlass->SetActive(false);

  v.containUIPlay->SetActive(false);

  // ---- Templates ----
  {
    static const engine::ControllerRef pop = engine::MakeDialogController(engine::DialogPop{"", ""});
    v.panelShowBuyItems = engine::World::Get().CreateTemplate("PanelShowBuyItems");
    Handle<Object> b = v.panelShowBuyItems;
    auto* rt = b->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {96, 96};
    b->AddComponent<FollowLocalPosition>();
    b->AddComponent<engine::UiGroup>();
    Handle<Object> shadow = Rect("Shadow", b, {0, -4}, {96, 96});
    Picture(shadow, icons.disc, {0.04f, 0.06f, 0.18f, 0.7f});
    Handle<Object> rim = Rect("Rim", b, {0, 0}, {96, 96});
    Picture(rim, icons.disc, palette::kEdge);
    Handle<Object> face = Rect("Face", b, {0, 0}, {86, 86});
    Picture(face, icons.disc, palette::kFace);
    Handle<Object> icon = Rect("Icon", b, {0, 2}, {66, 66});
    Picture(icon, icons.powerUps[5]);
    Handle<Object> countBadge = Rect("Badge", b, {30, -30}, {40, 40});
    Picture(countBadge, icons.disc, palette::kRed);
    Handle<Object> number = Rect("Number", b, {30, -29}, {40, 36});
    Label(number, "1", fonts.a, 24, TextAnchor::MiddleCenter, palette::kInk)->wrap = false;
    auto* image = b->AddComponent<engine::Image>();
    image->SetColor({0, 0, 0, 0});
    b->AddComponent<engine::Button>();
    b->AddComponent<engine::Animator>()->SetController(pop);
  }
  {
    v.panelEffectAddPoint = engine::World::Get().CreateTemplate("PanelEffectAddPoint");
    Handle<Object> e = v.panelEffectAddPoint;
    auto* rt = e->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {160, 60};
    e->AddComponent<FollowLocalPosition>();
    e->AddComponent<engine::UiGroup>();
    engine::Text* t = ShadowText("TextXPoint", e, kCentre, kCentre, {0, 0}, {160, 60}, "+1", fonts.a, 40,
                                 TextAnchor::MiddleCenter, palette::kGold, 3);
    t->GetObject().AddComponent<FollowLocalPosition>();
    e->AddComponent<engine::Animator>()->SetController(RiseController());
  }
  return v;
}

}  // namespace content
