// The share and invite dialogs (see social_dialogs.h).
#include "content/ui/social_dialogs.h"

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

SocialDialogView BuildSocialDialog(bool invite, int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  constexpr Vector2 size{400, 440};
  // A menu dialog, above the page and below the run's.
  DialogShell shell = MakeDialogShell(invite ? "InviteFBBox" : "ShareFBBox", kRunDialogSortOrder - 2, size);
  SocialDialogView d;
  d.root = shell.root;
  d.textTitle =
      HandleOf(DialogHeader(shell.panel, size.x, size.y,
                            Entry(invite ? AllLanguages::menuInvite : AllLanguages::menuShare, language), fonts.a));

  // The good: the character the share unlocks, or a heap of the coins each friend brings.
  Handle<Object> good = Rect("Good", shell.panel, {0, 80}, {200, 130});
  Picture(Rect("Glow", good, {0, 0}, {250, 190}), icons.glow, {0.45f, 0.75f, 1, 0.45f})->keepRatio = false;
  if (invite) {
    Picture(Rect("CoinBack", good, {-34, -8}, {84, 84}), icons.coin);
    Picture(Rect("CoinFront", good, {30, 6}, {100, 100}), icons.coin);
  } else {
    Picture(Rect("Icon", good, {0, 0}, {120, 120}), icons.avatarEmpty);
  }

  // The note carries colour tags of our own translators' texts, never another player's words.
  engine::Text* note = Label(Rect("TextNote", shell.panel, {0, -34}, {350, 104}),
                             Entry(invite ? AllLanguages::menuNoteInvite : AllLanguages::menuNoteShare, language),
                             fonts.b, 21, TextAnchor::MiddleCenter, palette::kSoftInk);
  d.textNote = HandleOf(note);

  LabelledButton action =
      MakeLabelledButton(invite ? "ButtonInvite" : "ButtonShare", shell.panel, {0, -140}, {260, 70}, palette::kBlue,
                         Entry(invite ? AllLanguages::menuButtonInvite : AllLanguages::menuButtonShare, language),
                         fonts.a, 28);
  d.buttonAction = HandleOf(action.button);
  d.textButton = HandleOf(action.label);

  // Under the panel, clear of the header's title in every language.
  LabelledButton close =
      MakeLabelledButton("ButtonClose", shell.panel, {0, -size.y / 2 - 44}, {60, 60}, palette::kRed, "X", fonts.a, 30);
  d.buttonClose = HandleOf(close.button);
  return d;
}

}  // namespace content
