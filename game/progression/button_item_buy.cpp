// The in-run head-start and score-booster buttons.
#include "game/progression/button_item_buy.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"

void ButtonItemBuy::RegisterMethods(engine::MethodTable<ButtonItemBuy>& t) {
  t.Add("ClickButton", &ButtonItemBuy::ClickButton);
  t.Add("AddForeDown", &ButtonItemBuy::AddForeDown);
}

void ButtonItemBuy::ClickButton() {
  if (Modules::statusGame != StatusGame::play) return;
  engine::Object* heroObject = Modules::mainCharacter.Get();
  // The hero is looked up at each click, and without one the click ends here, before any stock is
  // spent.
  HeroController* hero = heroObject ? heroObject->GetComponentPtr<HeroController>() : nullptr;
  if (!hero) return;
  const bool tutorial = Modules::InTutorial();
  if (codeItem == "headStart") {
    // Locked in tunnels and until the tutorial has taught it.
    if (!Modules::allowUseHoverbike) return;
    // The short circuit calls FinishGuideWithHeadStart only during the tutorial; a false result
    // ends the click with the stock untouched.
    if (tutorial && !hero->FinishGuideWithHeadStart()) return;
    if (Modules::totalHeadStart < 1) return;
    // The stock is lowered and saved before the effect starts. With 1 left, 0 is saved, the label
    // shows "0" and ShowLeft triggers the closing animation.
    Modules::totalHeadStart -= 1;
    Modules::SaveHeadStart();
    ShowLeft(Modules::totalHeadStart);
    hero->RunFunctionItem(TypeItems::hoverbike, heroObject->Position().x, true);
  } else if (codeItem == "scoreBooster") {
    // Unlike the head start, the booster is refused for the whole tutorial.
    if (tutorial || Modules::totalScoreBooster < 1) return;
    Modules::totalScoreBooster -= 1;
    Modules::SaveScoreBooster();
    ShowLeft(Modules::totalScoreBooster);
    hero->RunFunctionItem(TypeItems::scoreBooster, heroObject->Position().x, true);
  } else {
    engine::Log("GAME", "ButtonItemBuy: no item has the code \"" + codeItem + "\"", engine::LogLevel::Warn);
  }
}

void ButtonItemBuy::ShowLeft(int left) {
  if (engine::Object* number = GetObject().FindChild("Number").Get()) {
    if (auto* text = number->GetComponentPtr<engine::Text>()) text->SetText(std::to_string(left));
  }
  // The number is written first, so the button already shows 0 while it closes; with any stock
  // left it stays open for another click.
  if (left > 0) return;
  if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriClose");
}

void ButtonItemBuy::AddForeDown() {
  engine::Object* column = Modules::containButtonBuy.Get();
  if (!column) return;
  for (engine::Object* button : column->ChildrenView()) {
    if (button == &GetObject()) continue;
    auto* body = button->GetComponentPtr<engine::UiBody>();
    if (!body) body = button->AddComponent<engine::UiBody>();
    body->AddForce({1, -7000});
  }
}
