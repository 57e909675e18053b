// PageAchievement: the leaderboard page after a run. It is the plain after-run page titled
// "SCORE": it shows no lists and uploads no score.
// Lifetime: a component on the child "MainCamera" of Modules::containAchievement.
#pragma once

#include <string>

#include "game/core/modules.h"
#include "game/core/run_result_page.h"
#include "game/ui/all_languages.h"

class PageAchievement : public engine::ComponentT<PageAchievement, RunResultPage> {
 public:
  const char* TypeName() const override { return "PageAchievement"; }
  std::string TitleText() const override {
    const auto language = static_cast<size_t>(Modules::indexLanguage);
    return language < AllLanguages::topScore.size() ? AllLanguages::topScore[language] : std::string();
  }
};
