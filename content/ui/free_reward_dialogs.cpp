// The free-hoverboard and free-keys dialogs (see free_reward_dialogs.h).
#include "content/ui/free_reward_dialogs.h"

#include "content/ui/icon_atlas.h"
#include "content/ui/run_dialogs.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/world.h"
#include "game/ui/all_languages.h"

namespace content {

using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using namespace view;

FreeRewardDialog BuildFreeRewardDialog(bool keys, int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 size{400, 460};
  // A menu dialog, above the page and below the run's.
  DialogShell shell = MakeDialogShell(keys ? "GetKeysBox" : "GetSkisBox", kRunDialogSortOrder - 2, size);
  FreeRewardDialog d;
  d.root = shell.root;
  d.textTitle = HandleOf(
      DialogHeader(shell.panel, size.x, size.y,
                   Entry(keys ? AllLanguages::menuGetKeys : AllLanguages::menuGetHoverboard, language), fonts.a));

  Handle<Object> good = Rect("Good", shell.panel, {0, 82}, {200, 140});
  Picture(Rect("Glow", good, {0, 0}, {260, 200}), icons.glow, {1, 0.8f, 0.2f, 0.4f})->keepRatio = false;
  Picture(Rect("Icon", good, {0, 0}, {130, 130}), keys ? icons.key : icons.powerUps[0]);

  engine::Text* info = Label(Rect("TextInfo", shell.panel, {0, -14}, {350, 70}),
                             Entry(keys ? AllLanguages::menuNoteKeys : AllLanguages::menuNoteHoverboard, language),
                             fonts.b, 22, TextAnchor::MiddleCenter, palette::kSoftInk);
  d.textInfo = HandleOf(info);

  // The wait: a dark well the gold bar fills from the left.
  Handle<Object> well = Rect("Bar", shell.panel, {0, -76}, {300, 24});
  Card(well, 12, palette::kWell, {0, 0, 0, 0}, 0);
  Handle<Object> fill = Rect("RunProgress", well, {0, 0}, {292, 16});
  engine::Image* bar = Picture(fill, {}, palette::kGold);
  bar->keepRatio = false;
  bar->filled = true;
  bar->fillMethod = engine::Image::FillMethod::Horizontal;
  bar->SetFillAmount(0);
  d.runProgress = HandleOf(bar);

  LabelledButton view = MakeLabelledButton("ButtonViewAds", shell.panel, {0, -146}, {260, 70}, palette::kGreen,
                                           Entry(AllLanguages::menuPleaseWait, language), fonts.a, 28, icons.video);
  d.buttonView = HandleOf(view.button);
  d.textStatus = HandleOf(view.label);

  // Under the panel, clear of the header's title in every language.
  LabelledButton close =
      MakeLabelledButton("ButtonClose", shell.panel, {0, -size.y / 2 - 44}, {60, 60}, palette::kRed, "X", fonts.a, 30);
  d.buttonClose = HandleOf(close.button);
  return d;
}

}  // namespace content
