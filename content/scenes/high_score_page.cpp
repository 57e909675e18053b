// The new-best page's wiring (see high_score_page.h).
#include "content/scenes/high_score_page.h"

#include "content/ui/high_score_view.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "game/online/page_high_score.h"
#include "game/runner/effect_up_score.h"

namespace content {

engine::Handle<engine::Object> BuildHighScorePage(int language) {
  HighScoreView v = BuildHighScoreView(language);
  auto* page = v.mainCamera->AddComponent<PageHighScore>();
  page->textHighScore = v.textHighScore;
  page->textTitleHighScore = v.textTitleHighScore;
  page->textTapToContinue = v.textTapToContinue;
  v.textHighScore->GetObject().AddComponent<EffectUpScore>();
  view::BindMethod(v.tapToContinue, page, "TapToContinue");
  return v.root;
}

}  // namespace content
