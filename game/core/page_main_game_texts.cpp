// PageMainGame: its counters and texts — the menu's board and key counters with their "+N"
// gains, the keys a revive needs, and every label in the current language (ChangeAllLanguage).
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/page_main_game_parts.h"
#include "game/ui/all_languages.h"

using engine::Object;
using main_page::ComponentOfDescendant;
using main_page::Entry;
using main_page::SetTextIfAny;

namespace {

engine::FontRef FontA() {
  const auto i = static_cast<size_t>(Modules::indexLanguage);
  return Modules::indexLanguage >= 0 && i < AllLanguages::listFontLangA.size() ? AllLanguages::listFontLangA[i]
                                                                              : engine::FontRef{};
}

engine::FontRef FontB() {
  const auto i = static_cast<size_t>(Modules::indexLanguage);
  return Modules::indexLanguage >= 0 && i < AllLanguages::listFontLangB.size() ? AllLanguages::listFontLangB[i]
                                                                              : engine::FontRef{};
}

// A label in the language's font (a missing font keeps the label's own) with its entry.
void SetLabel(engine::Handle<engine::Text> label, const std::vector<std::string>& entry, bool bodyFont = false) {
  engine::Text* text = label.Get();
  if (!text) return;
  if (engine::FontRef font = bodyFont ? FontB() : FontA()) text->SetFont(std::move(font));
  text->SetText(Entry(entry));
}

void SetFontA(engine::Text* text) {
  if (!text) return;
  if (engine::FontRef font = FontA()) text->SetFont(std::move(font));
}

}  // namespace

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
