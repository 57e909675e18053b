#include "game/core/run_result_page.h"

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/progression/page_open_mystery_box.h"
#include "game/ui/language_text.h"

namespace {

// The main page. While an after-run page shows, its own container's "MainCamera" child is active
// too and may come first by name; the main page's camera is a root of the scene.
PageMainGame* MainPage() {
  if (PageMainGame* page = PageMainGame::Find()) return page;
  for (engine::Handle<engine::Object> root : engine::World::Get().Roots()) {
    if (root->Name() != "MainCamera") continue;
    if (auto* page = root->GetComponentPtr<PageMainGame>()) return page;
  }
  return nullptr;
}

}  // namespace

void RunResultPage::RegisterMethods(engine::MethodTable<RunResultPage>& t) {
  t.Add("CallStart", &RunResultPage::CallStart);
  t.Add("ButtonPlayAgainClick", &RunResultPage::ButtonPlayAgainClick);
  t.Add("ButtonHomeClick", &RunResultPage::ButtonHomeClick);
}

void RunResultPage::CallStart() {
  lang::SetTextFontA(textScore.Get(), std::to_string(engine::RoundToInt(Modules::scorePlayer)));
  lang::SetTextFontA(textCoins.Get(), std::to_string(Modules::coinPlayer));
  if (engine::Text* title = textTitle.Get()) {
    const std::string value = TitleText();
    title->GetObject().SetActive(!value.empty());
    lang::SetTextFontA(title, value);
  }
}

void RunResultPage::ButtonPlayAgainClick() { LeavePage(true); }

void RunResultPage::ButtonHomeClick() { LeavePage(false); }

bool RunResultPage::OnBackKey() {
  ButtonHomeClick();
  return true;
}

void RunResultPage::LeavePage(bool playAgain) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (LeadsToBoxes() && Modules::totalMysteryBox > 0) {
    Modules::nextPageOpenBox = "ShowAchievement";
    if (PageOpenMysteryBox::Open(GetObject().Parent())) return;
  }
  Modules::autoTapPlay = playAgain;
  if (PageMainGame* page = MainPage()) page->ResetGame();
}
