// The rating dialog's look: a gold trophy between the header and the note, green RATE, red close.
#include "content/ui/rate_dialog.h"

#include "content/ui/icon_atlas.h"
#include "content/ui/run_dialogs.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/ui/all_languages.h"

namespace content {

using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using namespace view;

RateDialog BuildRateDialog(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 size{400, 440};
  DialogShell shell = MakeDialogShell("RateBox", kRunDialogSortOrder, size);
  RateDialog d;
  d.rateBox = shell.root;
  d.outside = shell.outside;
  d.textTitle = HandleOf(DialogHeader(shell.panel, size.x, size.y, Entry(AllLanguages::menuRate, language), fonts.a));

  Handle<Object> trophy = Rect("Trophy", shell.panel, {0, 70}, {150, 150});
  Picture(Rect("Glow", trophy, {0, 0}, {240, 220}), icons.glow, {1, 0.8f, 0.2f, 0.45f})->keepRatio = false;
  Picture(trophy, icons.trophy);

  engine::Text* note =
      Label(Rect("TextNote", shell.panel, {0, -40}, {350, 70}), Entry(AllLanguages::menuNoteRate, language), fonts.b,
            30, TextAnchor::MiddleCenter, palette::kSoftInk);
  note->richText = true;  // the note colours its first word
  d.textNote = HandleOf(note);

  LabelledButton rate = MakeLabelledButton("ButtonRateGame", shell.panel, {0, -150}, {230, 78}, palette::kGreen,
                                           Entry(AllLanguages::menuButtonRate, language), fonts.a, 36);
  d.buttonRate = HandleOf(rate.button);
  d.textButton = HandleOf(rate.label);

  Handle<Object> close = Rect("ButtonCloseRate", shell.panel, {size.x * 0.5f - 14, size.y * 0.5f - 14}, {56, 56});
  d.buttonClose = HandleOf(RoundButton(close, 28, palette::kRed));
  Label(Rect("X", close, {0, 2}, {56, 56}), "X", fonts.a, 30, TextAnchor::MiddleCenter, engine::Color::White());
  return d;
}

}  // namespace content
