// The run dialogs' layouts (see run_dialogs.h). All follow the sample dialog: a navy face in a
// gold edge, a blue header, green for the action that helps the player, blue and purple for the
// rest, red for backing out.
#include "content/ui/run_dialogs.h"

#include <memory>
#include <string>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/button_status.h"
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

// Lays out five dialogs, each on the shell that MakeDialogShell returns. Every builder first
// brings the language into range, since fonts and words are both looked up by it, then hangs its
// pieces on the shell's panel and returns handles to the parts that change or take taps. Within a
// parent, pieces are created from back to front, so moving a line can hide one picture behind
// another. Positions are measured from the panel's centre, so a change of panel size means
// checking the lowest and outermost pieces again.
constexpr Vector2 kCentre{0.5f, 0.5f};

// A dark pill with a key and the number of keys owned.
engine::Text* KeyWallet(Handle<Object> parent, Vector2 at, const char* textName, const engine::FontRef& font) {
  Handle<Object> pill = Rect("Wallet", parent, at, {150, 46});
  // A radius of 23 is half the height of 46, which makes the ends full half circles.
  RoundedFill(pill, 23, palette::kWell);
  Picture(Anchored("Icon", pill, {0, 0.5f}, kCentre, {24, 0}, {50, 50}), Icons().key);
  // The icon ends at 24 + 25 = 49, so the number starts at 52 and its box ends at 138, inside the
  // pill's 150. Left alignment lets a longer number grow away from the key.
  return ShadowText(textName, pill, {0, 0.5f}, {0, 0.5f}, {52, 1}, {86, 44}, "0", font, 28, TextAnchor::MiddleLeft,
                    palette::kInk, 2);
}

// The share-video button both the save-me and pause dialogs carry, into the dialog's fields of
// the same names. Greyed out while there is no recording to share: it is drawn in many pieces,
// so it fades as a whole (its ButtonStatus sets the group's alpha).
template <class Dialog>
void PutShareVideoButton(Dialog& d, Handle<Object> panel, Vector2 at, Vector2 size, int language,
                         const engine::FontRef& font) {
  // The template relies on field names alone: any dialog passed in needs butShareVideo,
  // butShareVideoButton and textButUpVideo.
  LabelledButton share = MakeLabelledButton("ButShareVideo", panel, at, size, palette::kBlue,
                                            Entry(AllLanguages::menuUpVideo, language), font, 26, Icons().video);
  share.object->AddComponent<engine::UiGroup>();
  share.object->AddComponent<ButtonStatus>();
  d.butShareVideo = share.object;
  d.butShareVideoButton = HandleOf(share.button);
  d.textButUpVideo = HandleOf(share.label);
}

// The count-down number: pops big, settles, then dims towards the next number; the event at the
// end of each second tells the count-down to step.
engine::ControllerRef CountController() {
  static const engine::ControllerRef controller = [] {
    // Every key below is a fraction of this step, so a new pace stretches the whole pop. At 1
    // second the keys fall at 0.18, 0.3 and 1.
    const float t = kCountStepSeconds;
    auto clip = std::make_shared<engine::AnimationClip>("Count", t, engine::WrapMode::Loop);
    clip->AddTrack("", engine::TrackProperty::LocalScale)
        .Key(0, Vector3(1.6f, 1.6f, 1))
        .Key(t * 0.18f, Vector3(0.92f, 0.92f, 1))
        .Key(t * 0.3f, Vector3(1))
        .Key(t, Vector3(0.9f, 0.9f, 1));
    // The colour stays gold throughout and only its alpha drops, from 1 at 70% of the step to 0.2
    // at the end.
    clip->AddTrack("", engine::TrackProperty::Color)
        .Key(0, palette::kGold)
        .Key(t * 0.7f, palette::kGold)
        .Key(t, Color{palette::kGold.r, palette::kGold.g, palette::kGold.b, 0.2f});
    // The clip loops, so this comes round once per number. The name is plain text and must match
    // what the receiver listens for.
    clip->AddEvent(t, "UpdateValueCount");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Count", clip, engine::WrapMode::Loop);
    return engine::ControllerRef(c);
  }();
  return controller;
}

}  // namespace

SaveMeDialog BuildSaveMeDialog(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 size{400, 500};
  DialogShell shell = MakeDialogShell("MesSaveMeBox", kRunDialogSortOrder, size);
  SaveMeDialog d;
  d.mesSaveMeBox = shell.root;
  auto* outside = shell.outside->AddComponent<engine::Button>();
  outside->pressedTint = engine::Color::White();
  d.outside = HandleOf(outside);
  d.textSaveMe =
      HandleOf(DialogHeader(shell.panel, size.x, size.y, Entry(AllLanguages::playSaveMe, language), fonts.a));
  d.totalTextKey = HandleOf(KeyWallet(shell.panel, {110, 134}, "TotalTextKey", fonts.a));

  Handle<Object> clock = Rect("Cooldown", shell.panel, {0, 16}, {168, 168});
  Picture(Rect("Glow", clock, {0, 0}, {250, 250}), icons.glow, {1, 0.8f, 0.2f, 0.35f});
  Picture(Rect("Well", clock, {0, 0}, {156, 156}), icons.disc, palette::kWell);
  Picture(Rect("Track", clock, {0, 0}, {168, 168}), icons.ring, {1, 1, 1, 0.12f});
  Handle<Object> ring = Rect("IconCooldown", clock, {0, 0}, {168, 168});
  engine::Image* cooldown = Picture(ring, icons.ring, palette::kGold);
  cooldown->SetType(engine::Image::Type::Filled);
  cooldown->fillMethod = engine::Image::FillMethod::Radial;
  cooldown->SetFillAmount(1);
  d.iconCooldown = HandleOf(cooldown);
  Picture(Rect("Key", clock, {0, 0}, {104, 104}), icons.key);

  LabelledButton save = MakeLabelledButton("ButtonSaveMe", shell.panel, {0, -110}, {260, 80}, palette::kGreen, "1",
                                           fonts.a, 40, icons.key);
  d.buttonSaveMe = HandleOf(save.button);
  d.textKey = HandleOf(save.label);
  save.label->GetObject().SetName("TextKey");

  PutShareVideoButton(d, shell.panel, {0, -194}, {260, 58}, language, fonts.a);
  return d;
}

PauseDialog BuildPauseDialog(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 size{400, 540};
  // The game stands still while this shows, so its pop runs on unscaled time.
  DialogShell shell = MakeDialogShell("MesPauseGame", kRunDialogSortOrder, size, true);
  PauseDialog d;
  d.mesPauseGame = shell.root;
  d.textPause = HandleOf(DialogHeader(shell.panel, size.x, size.y, Entry(AllLanguages::playPause, language), fonts.a));
  Picture(Rect("PauseIcon", d.textPause->GetObject().Parent(), {-128, 0}, {40, 40}), icons.pause);

  Handle<Object> resume = Rect("ButtonClose", shell.panel, {0, 82}, {148, 148});
  Picture(Rect("Glow", resume, {0, 0}, {230, 230}), icons.glow, {0.3f, 1, 0.5f, 0.3f});
  Picture(Rect("Lip", resume, {0, -5}, {148, 148}), icons.disc, {0.08f, 0.42f, 0.2f, 1});
  Picture(Rect("Rim", resume, {0, 0}, {148, 148}), icons.disc, {0.85f, 1, 0.88f, 1});
  Picture(Rect("Face", resume, {0, 0}, {136, 136}), icons.disc, palette::kGreen);
  Picture(Rect("Icon", resume, {6, 0}, {76, 76}), icons.play);
  auto* hit = resume->AddComponent<engine::Image>();
  hit->SetColor({0, 0, 0, 0});
  d.buttonResume = HandleOf(resume->AddComponent<engine::Button>());

  LabelledButton home = MakeLabelledButton("ButtonHome", shell.panel, {0, -66}, {290, 64}, palette::kBlue,
                                           Entry(AllLanguages::playGoHome, language), fonts.a, 30, icons.home);
  d.buttonHome = HandleOf(home.button);
  d.textGoHome = HandleOf(home.label);
  LabelledButton setting = MakeLabelledButton("ButtonSetting", shell.panel, {0, -142}, {290, 64}, palette::kPurple,
                                              Entry(AllLanguages::playSetting, language), fonts.a, 30, icons.gear);
  d.buttonSetting = HandleOf(setting.button);
  d.textSetting = HandleOf(setting.label);
  PutShareVideoButton(d, shell.panel, {0, -218}, {290, 58}, language, fonts.a);
  return d;
}

CountTimeDialog BuildCountTimeDialog(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 size{320, 330};
  DialogShell shell = MakeDialogShell("MesCountTime", kRunDialogSortOrder + 2, size, true);
  CountTimeDialog d;
  d.mesCountTime = shell.root;
  d.textStartIn =
      HandleOf(DialogHeader(shell.panel, size.x, size.y, Entry(AllLanguages::playStartIn, language), fonts.a));
  // The number's seat, under where the effect lands (0, -35 from the dialog's centre).
  Handle<Object> seat = Rect("Seat", shell.panel, {0, -35}, {190, 190});
  Picture(Rect("Well", seat, {0, 0}, {178, 178}), icons.disc, palette::kWell);
  Picture(Rect("Ring", seat, {0, 0}, {190, 190}), icons.ring, {1, 0.8f, 0.2f, 0.9f});

  d.effectCount = engine::World::Get().CreateTemplate("EffectCount");
  Handle<Object> e = d.effectCount;
  auto* rt = e->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {190, 190};
  rt->anchoredPosition = {0, -35};
  e->SetLocalPosition({0, -35, 0});
  e->AddComponent<FollowLocalPosition>();
  engine::Text* number = Label(e, "3", fonts.a, 130, TextAnchor::MiddleCenter, palette::kGold);
  number->wrap = false;
  auto* animator = e->AddComponent<engine::Animator>();
  animator->unscaledTime = true;
  animator->SetController(CountController());
  return d;
}

BonusFirstDialog BuildBonusFirstDialog(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 size{400, 520};
  DialogShell shell = MakeDialogShell("BonusFirstBox", kRunDialogSortOrder, size);
  BonusFirstDialog d;
  d.bonusFirstBox = shell.root;
  d.textTitleBonusFirst =
      HandleOf(DialogHeader(shell.panel, size.x, size.y, Entry(AllLanguages::playBonusTitle, language), fonts.a));

  Handle<Object> gift = Rect("Gift", shell.panel, {0, 92}, {340, 150});
  Picture(Rect("Glow", gift, {0, 0}, {360, 240}), icons.glow, {1, 0.78f, 0.2f, 0.45f})->keepRatio = false;
  // A little heap of coins beside the board the bonus unlocks.
  const Vector2 heap[] = {{-92, -30}, {-52, -34}, {-72, -2}, {-112, 0}, {-88, 28}};
  for (const Vector2& at : heap) Picture(Rect("Coin", gift, at, {66, 66}), icons.coin);
  Handle<Object> board = Rect("Board", gift, {62, 0}, {150, 150});
  board->SetLocalEulerAngles({0, 0, 18});
  Picture(board, icons.powerUps[0]);

  Handle<Object> content = Rect("TextContentBonusFirst", shell.panel, {0, -56}, {350, 140});
  engine::Text* body = Label(content, Entry(AllLanguages::playBonusContent, language), fonts.b, 26,
                             TextAnchor::MiddleCenter, palette::kSoftInk);
  body->richText = true;
  body->lineSpacing = 1.1f;
  d.textContentBonusFirst = HandleOf(body);

  LabelledButton ok = MakeLabelledButton("ButtonCloseBox", shell.panel, {0, -194}, {230, 78}, palette::kGreen,
                                         Entry(AllLanguages::playBonusButton, language), fonts.a, 36);
  d.buttonBonusFirst = HandleOf(ok.button);
  d.textButtonBonusFirst = HandleOf(ok.label);
  return d;
}

NotEnoughKeyDialog BuildNotEnoughKeyDialog(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 size{400, 420};
  // Above the save-me dialog it interrupts.
  DialogShell shell = MakeDialogShell("MesNotEnoughKey", kRunDialogSortOrder + 1, size);
  NotEnoughKeyDialog d;
  d.mesNotEnoughKey = shell.root;
  // The number is joined to the end of the table's word here, so it follows the word in every
  // language.
  d.textNeedKeys =
      HandleOf(DialogHeader(shell.panel, size.x, size.y, Entry(AllLanguages::playKeyNeed, language) + " 2", fonts.a));

  Handle<Object> keys = Rect("Keys", shell.panel, {0, 46}, {200, 150});
  Picture(Rect("Glow", keys, {0, 0}, {260, 220}), icons.glow, {1, 0.8f, 0.2f, 0.4f})->keepRatio = false;
  // Drawn before the front key and tinted grey, so it reads as a second key behind it.
  Picture(Rect("KeyBack", keys, {-30, 8}, {112, 112}), icons.key, {0.75f, 0.75f, 0.8f, 1});
  Picture(Rect("Key", keys, {22, -6}, {124, 124}), icons.key);
  d.textTotalKeySave = HandleOf(KeyWallet(shell.panel, {0, -62}, "TextTotalKeySave", fonts.a));

  // At 92 either side of the centre and 164 wide, the two buttons leave 20 between them and 26 to
  // each edge of the panel.
  LabelledButton cancel = MakeLabelledButton("ButtonCancel", shell.panel, {-92, -150}, {164, 70}, palette::kRed,
                                             Entry(AllLanguages::menuCancel, language), fonts.a, 30);
  d.buttonCancel = HandleOf(cancel.button);
  d.textButCancel = HandleOf(cancel.label);
  LabelledButton apply = MakeLabelledButton("ButtonApply", shell.panel, {92, -150}, {164, 70}, palette::kGreen,
                                            Entry(AllLanguages::menuApply, language), fonts.a, 30);
  d.buttonApply = HandleOf(apply.button);
  d.textButApply = HandleOf(apply.label);
  return d;
}

RunDialogs BuildRunDialogs(int language) {
  RunDialogs all;
  // The raw language is passed on because each builder brings it into range itself. The order of
  // these calls does not decide which dialog is on top where their canvas orders differ.
  all.saveMe = BuildSaveMeDialog(language);
  all.pause = BuildPauseDialog(language);
  all.countTime = BuildCountTimeDialog(language);
  all.bonusFirst = BuildBonusFirstDialog(language);
  all.notEnoughKey = BuildNotEnoughKeyDialog(language);
  return all;
}

}  // namespace content
