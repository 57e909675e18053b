// PageHighScore: the page after a run with a new best score. It is the plain after-run page
// titled with the new best: it posts no score. With boxes collected in the run, both of its
// buttons lead on to the mystery-box page, which returns to the leaderboard page.
// Lifetime: a component on the child "MainCamera" of Modules::containHighScore.
#pragma once

#include <string>

#include "game/core/modules.h"
#include "game/core/run_result_page.h"
#include "game/ui/all_languages.h"

class PageHighScore : public engine::ComponentT<PageHighScore, RunResultPage> {
 public:
  const char* TypeName() const override { return "PageHighScore"; }
  bool LeadsToBoxes() const override { return true; }
  std::string TitleText() const override {
    const auto language = static_cast<size_t>(Modules::indexLanguage);
    return language < AllLanguages::otherNewHighScore.size() ? AllLanguages::otherNewHighScore[language]
                                                             : std::string();
  }
};
