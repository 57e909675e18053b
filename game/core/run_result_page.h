// RunResultPage: a plain after-run page — this run's score and coins, a title, and two buttons:
// play again (straight into the next run) and home (the menu). The new-high-score and leaderboard
// pages are this page and nothing more; each derives from it under its own name so
// Modules::HandleGameOver finds it by that name.
// Owns nothing; its texts are the scene's. Going back to the main page is the main page's own
// ResetGame, which shows it and hides the other pages.
// Lifetime: a component on the child "MainCamera" of a page container, built once with the scene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class RunResultPage : public engine::ComponentT<RunResultPage> {
 public:
  const char* TypeName() const override { return "RunResultPage"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(textScore);
    v(textCoins);
    v(textTitle);
  }
  static void RegisterMethods(engine::MethodTable<RunResultPage>& t);

  // Fills the page for the run that just ended.
  void CallStart();
  void ButtonPlayAgainClick();
  void ButtonHomeClick();
  // The back key while the page shows is "home".
  bool OnBackKey() override;

  // The page's title; empty hides the title text.
  virtual std::string TitleText() const { return {}; }
  // Whether the run's unopened boxes come next, before the way the player chose (the new-best
  // page's); they lead on to the leaderboard page.
  virtual bool LeadsToBoxes() const { return false; }

  engine::Handle<engine::Text> textScore;
  engine::Handle<engine::Text> textCoins;
  engine::Handle<engine::Text> textTitle;

 private:
  void LeavePage(bool playAgain);
};
