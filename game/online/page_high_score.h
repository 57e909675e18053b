// PageHighScore: the page after a run that beat the best score. The title and the new best,
// counting up, over the world, and one way on: a tap anywhere (or the back key) goes to the
// run's mystery boxes when the player owns any, which return to the leaderboard page, or
// straight to the leaderboard page.
// Owns nothing; its texts are the scene's.
// Lifetime: a component on the child "MainCamera" of Modules::containHighScore.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class PageHighScore : public engine::ComponentT<PageHighScore> {
 public:
  const char* TypeName() const override { return "PageHighScore"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(textHighScore);
    v(textTitleHighScore);
    v(textTapToContinue);
  }
  static void RegisterMethods(engine::MethodTable<PageHighScore>& t);

  void CallStart();
  void TapToContinue();
  bool OnBackKey() override;

  engine::Handle<engine::Text> textHighScore;  // counts up to the new best
  engine::Handle<engine::Text> textTitleHighScore;
  engine::Handle<engine::Text> textTapToContinue;
};
