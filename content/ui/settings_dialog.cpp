// The settings dialog's layout (see settings_dialog.h): the run dialogs' navy face and gold edge,
// one darker strip per row, blue value buttons, purple for the privacy page, red for quitting
// and closing.
#include "content/ui/settings_dialog.h"

#include "content/ui/icon_atlas.h"
#include "content/ui/language_list_dialog.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/ui/all_languages.h"
#include "game/ui/message_setting.h"

namespace content {
namespace {

using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using namespace view;

constexpr Vector2 kSize{440, 724};
constexpr float kRowWidth = kSize.x - 32;
constexpr float kRowHeight = 54;
constexpr float kRowPitch = 62;
constexpr float kFirstRowY = kSize.y / 2 - 136;
constexpr float kValueWidth = 176;
constexpr float kValueX = kRowWidth / 2 - 10 - kValueWidth / 2;
constexpr float kLabelWidth = kRowWidth - kValueWidth - 36;
constexpr float kLabelX = -kRowWidth / 2 + 12 + kLabelWidth / 2;

struct Row {
  Handle<Object> strip;
  engine::Text* label = nullptr;
};

// A row's strip and its label on the left.
Row MakeRow(const char* name, Handle<Object> panel, int index, const std::string& label, const engine::FontRef& font,
            float fontSize = 23) {
  Row r;
  r.strip = Rect(name, panel, {0, kFirstRowY - kRowPitch * static_cast<float>(index)}, {kRowWidth, kRowHeight});
  RoundedFill(r.strip, 16, {0.07f, 0.09f, 0.21f, 0.7f});
  r.label = ShadowText("Label", r.strip, {0.5f, 0.5f}, {0.5f, 0.5f}, {kLabelX, 0}, {kLabelWidth, kRowHeight - 6}, label,
                       font, fontSize, TextAnchor::MiddleLeft, palette::kInk, 2);
  return r;
}

// The value button on a row's right, bound to one of the dialog's handlers.
LabelledButton ValueButton(const char* name, const Row& row, const std::string& text, const engine::FontRef& font,
                           MessageSetting* setting, const char* handler, const engine::SpriteRef& icon = {}) {
  LabelledButton b = MakeLabelledButton(name, row.strip, {kValueX, 0}, {kValueWidth, kRowHeight - 8}, palette::kBlue,
                                        text, font, 24, icon);
  b.button->SetClickMethod(setting->Self(), handler);
  return b;
}

// The sensitivity slider on a row's right: a dark track, a gold fill and a round knob; the
// whole row height takes the finger, so the thin track is easy to catch.
engine::Slider* SensitivitySlider(const Row& row) {
  const IconAtlas& icons = Icons();
  Handle<Object> o = Rect("SliderSensitivity", row.strip, {kValueX, 0}, {kValueWidth - 20, kRowHeight});
  o->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  Handle<Object> track = Stretched("Track", o);
  auto* trt = track->GetComponentPtr<engine::RectTransform>();
  trt->anchorMin = {0, 0.5f};
  trt->anchorMax = {1, 0.5f};
  trt->sizeDelta = {0, 16};
  RoundedFill(track, 8, palette::kWell);
  Handle<Object> fill = engine::CreateObject("Fill", track);
  auto* frt = fill->AddComponent<engine::RectTransform>();
  frt->anchorMin = {0, 0};
  frt->anchorMax = {0, 1};
  frt->sizeDelta = {0, 0};
  RoundedFill(fill, 8, palette::kGold);
  Handle<Object> knob = engine::CreateObject("Knob", o);
  auto* krt = knob->AddComponent<engine::RectTransform>();
  krt->anchorMin = {0, 0.5f};
  krt->anchorMax = {0, 0.5f};
  krt->sizeDelta = {34, 34};
  Picture(Stretched("Rim", knob), icons.disc, palette::kEdge);
  Handle<Object> face = Stretched("Face", knob);
  face->GetComponentPtr<engine::RectTransform>()->sizeDelta = {-8, -8};
  Picture(face, icons.disc, palette::kInk);
  auto* slider = o->AddComponent<engine::Slider>();
  slider->fillRect = fill->GetComponent<engine::RectTransform>();
  slider->handleRect = knob->GetComponent<engine::RectTransform>();
  return slider;
}

}  // namespace

SettingsDialog BuildSettingsDialog(int language, Handle<Object> pauseBox, Handle<Object> curvedWorld) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  DialogShell shell = MakeDialogShell("MesSetting", kSettingsSortOrder, kSize, true);
  auto* setting = shell.root->AddComponent<MessageSetting>();
  setting->curvedWorld = curvedWorld;
  SettingsDialog d;
  d.mesSetting = shell.root;
  d.setting = HandleOf(setting);

  setting->textTitle =
      HandleOf(DialogHeader(shell.panel, kSize.x, kSize.y, Entry(AllLanguages::menuSetting, language), fonts.a));
  Picture(Rect("GearIcon", shell.panel, {-kSize.x / 2 + 50, kSize.y / 2 - 50}, {40, 40}), icons.gear);

  auto on = [&](const std::vector<std::string>& entry) { return Entry(entry, language); };

  Row languageRow = MakeRow("RowLanguage", shell.panel, 0, on(AllLanguages::menuLanguage), fonts.a);
  setting->textLanguage = HandleOf(languageRow.label);
  LabelledButton languageButton =
      ValueButton("ButtonLanguage", languageRow, Entry(AllLanguages::listLanguage, language), fonts.a, setting,
                  "ButtonLanguageClick", icons.flags[static_cast<size_t>(language)]);
  setting->valueLanguage = HandleOf(languageButton.label);
  setting->iconFlag = HandleOf(languageButton.icon);

  Row music = MakeRow("RowVolumeBG", shell.panel, 1, on(AllLanguages::menuBGMusic), fonts.a);
  setting->textBGMusic = HandleOf(music.label);
  setting->valueVolumeBG = HandleOf(
      ValueButton("ButtonVolumeBG", music, on(AllLanguages::menuOn), fonts.a, setting, "ButtonVolumeBGClick").label);

  Row sounds = MakeRow("RowVolumeAT", shell.panel, 2, on(AllLanguages::menuActionSound), fonts.a);
  setting->textAGMusic = HandleOf(sounds.label);
  setting->valueVolumeAT = HandleOf(
      ValueButton("ButtonVolumeAT", sounds, on(AllLanguages::menuOn), fonts.a, setting, "ButtonVolumeATClick").label);

  Row effects = MakeRow("RowReducedEffects", shell.panel, 3, on(AllLanguages::menuLevelEffect), fonts.a);
  setting->textLevelEffect = HandleOf(effects.label);
  setting->valueReducedEffect = HandleOf(
      ValueButton("ButtonReducedEffects", effects, on(AllLanguages::menuHigh), fonts.a, setting, "ButtonReducedEffects")
          .label);

  // No control changes the sky effects: the value sits in a dark well, not on a button.
  Row sky = MakeRow("RowSkyEffect", shell.panel, 4, on(AllLanguages::menuSkyEffect), fonts.a);
  setting->textSkyEffect = HandleOf(sky.label);
  Handle<Object> skyWell = Rect("ValueSkyEffect", sky.strip, {kValueX, 0}, {kValueWidth, kRowHeight - 8});
  RoundedFill(skyWell, 18, palette::kWell);
  setting->valueSkyEffect =
      HandleOf(ShadowText("Label", skyWell, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {kValueWidth - 24, kRowHeight - 14},
                          on(AllLanguages::menuOff), fonts.a, 24, TextAnchor::MiddleCenter, palette::kSoftInk, 2));

  Row sensitivity = MakeRow("RowSensitivity", shell.panel, 5, on(AllLanguages::menuSensitivity), fonts.a);
  setting->textSensitivity = HandleOf(sensitivity.label);
  engine::Slider* slider = SensitivitySlider(sensitivity);
  setting->sliderSensitivity = HandleOf(slider);
  const Handle<MessageSetting> self = d.setting;
  slider->OnValueChanged([self](float) {
    if (MessageSetting* s = self.Get()) s->SliderSensitivity();
  });

  // Two lines (the label says the change waits for the next run): smaller, to stay in its strip.
  Row competitor = MakeRow("RowCountryEnemy", shell.panel, 6, on(AllLanguages::menuCompititor), fonts.a, 18);
  setting->textCompetitor = HandleOf(competitor.label);
  setting->valueCountryEnemy = HandleOf(ValueButton("ButtonCountryEnemy", competitor, on(AllLanguages::menuCountry),
                                                    fonts.a, setting, "ButtonCountryEnemy")
                                            .label);

  Row curved = MakeRow("RowCurvedWorld", shell.panel, 7, on(AllLanguages::menuCurvedWorld), fonts.a);
  setting->textCurvedWorld = HandleOf(curved.label);
  setting->valueCurvedWorld = HandleOf(
      ValueButton("ButtonCurvedWorld", curved, on(AllLanguages::menuOn), fonts.a, setting, "ButtonCurvedWorld").label);

  const float bottomY = -kSize.y / 2 + 52;
  LabelledButton privacy = MakeLabelledButton("ButtonPrivacyPolicy", shell.panel, {-104, bottomY}, {196, 64},
                                              palette::kPurple, on(AllLanguages::menuPrivacyPolicy), fonts.a, 24);
  privacy.button->SetClickMethod(setting->Self(), "ButtonPrivacyPolicy");
  setting->textButtonPrivacyPolicy = HandleOf(privacy.label);
  LabelledButton quit = MakeLabelledButton("ButtonQuitGame", shell.panel, {104, bottomY}, {196, 64}, palette::kRed,
                                           on(AllLanguages::menuQuitGame), fonts.a, 24);
  quit.button->SetClickMethod(setting->Self(), "ButtonQuitGame");
  setting->textButtonQuitGame = HandleOf(quit.label);

  // The close button rides the panel's top right corner, over the gold edge.
  Handle<Object> close = Rect("ButtonCloseMessage", shell.panel, {kSize.x / 2 - 14, kSize.y / 2 - 14}, {62, 62});
  Picture(Stretched("Rim", close), icons.disc, palette::kEdge);
  Handle<Object> closeFace = Stretched("Face", close);
  closeFace->GetComponentPtr<engine::RectTransform>()->sizeDelta = {-8, -8};
  Picture(closeFace, icons.disc, palette::kRed);
  Handle<Object> cross = Stretched("Label", close);
  engine::Text* x = Label(cross, "X", fonts.a, 32, TextAnchor::MiddleCenter, palette::kInk);
  x->wrap = false;
  close->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  close->AddComponent<engine::Button>()->SetClickMethod(setting->Self(), "ButtonCloseMessage");

  // The language list, on a canvas of its own above this dialog.
  Handle<Object> listCanvas = engine::CreateObject("ListLanguageCanvas");
  listCanvas->AddComponent<engine::Canvas>()->sortOrder = kLanguageListSortOrder;
  d.listLanguageBox = BuildLanguageListDialog(listCanvas, shell.root, pauseBox);
  setting->listLanguages = d.listLanguageBox;
  return d;
}

}  // namespace content
