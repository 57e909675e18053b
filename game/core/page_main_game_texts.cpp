// PageMainGame: its counters and texts — the menu's board and key counters with their "+N"
// gains, the keys a revive needs, and every label in the current language (ChangeAllLanguage).
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/page_main_game_parts.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

using engine::Object;
using lang::Entry;
using lang::SetFontA;
using lang::SetLabel;
using main_page::ComponentOfDescendant;
using main_page::SetTextIfAny;

// ---- Menu counters ----------------------------------------------------------------------------

void PageMainGame::EffectAddSkisKeys() {
  if (Modules::statusGame != StatusGame::menu) return;
  if (Modules::totalSkis != oldValueSkis) {
    if (Object* anchor = parentSkis.Get()) {
      Modules::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, anchor->Position(), parentSkis, 0.3f);
    }
    Invoke("UpdateNewTotalSkis", 0.3f);
    oldValueSkis = Modules::totalSkis;
  }
  if (Modules::totalKey != oldValueKeys) {
    if (Object* anchor = parentKey.Get()) {
      Modules::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, anchor->Position(), parentKey, 0.3f);
    }
    Invoke("UpdateNewTotalKey", 0.3f);
    oldValueKeys = Modules::totalKey;
  }
}

void PageMainGame::UpdateNewTotalSkis() { SetTextIfAny(textSkis, std::to_string(Modules::totalSkis)); }
void PageMainGame::UpdateNewTotalKey() { SetTextIfAny(textKey, std::to_string(Modules::totalKey)); }

// ---- Texts ------------------------------------------------------------------------------------

void PageMainGame::UpdateKeys() { SetTextIfAny(textTotalKeySave, std::to_string(Modules::totalKey)); }

void PageMainGame::UpdateNeedKeys(int total) {
  SetTextIfAny(textNeedKeys, Entry(AllLanguages::playKeyNeed) + " " + std::to_string(total));
}

void PageMainGame::ChangeAllLanguage() {
  SetLabel(textTapToPlay, AllLanguages::menuTapToPlay);
  SetLabel(textButMission, AllLanguages::menuMissions);
  SetLabel(textButChallenge, AllLanguages::menuChallenge);
  SetLabel(textButUpVideo, AllLanguages::menuUpVideo);
  SetLabel(textButTopRun, AllLanguages::menuTopRun);
  SetLabel(textButHero, AllLanguages::menuHero);
  SetLabel(textButShop, AllLanguages::menuShop);
  SetLabel(textButOnline, AllLanguages::menuOnline);
  SetLabel(textButApply, AllLanguages::menuApply);
  SetLabel(textButCancel, AllLanguages::menuCancel);
  SetLabel(textFindOpponents, AllLanguages::menuFindOpponents);
  SetLabel(textTitleBonusFirst, AllLanguages::playBonusTitle);
  SetLabel(textContentBonusFirst, AllLanguages::playBonusContent, true);
  SetLabel(textButtonBonusFirst, AllLanguages::playBonusButton);
  SetLabel(textNoteGetFree, AllLanguages::menuGetFree, true);
  SetFontA(textNeedKeys.Get());
  SetFontA(ComponentOfDescendant<engine::Text>(panelGameGuide, "TextGuide"));
}
