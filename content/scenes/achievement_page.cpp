// The leaderboard page's wiring (see achievement_page.h).
#include "content/scenes/achievement_page.h"

#include "content/ui/achievement_view.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "game/online/page_achievement.h"
#include "game/runner/effect_up_score.h"

namespace content {

using engine::Handle;
using engine::Object;
using view::BindMethod;

Handle<Object> BuildAchievementPage(int language) {
  AchievementView v = BuildAchievementView(language);
  auto* page = v.mainCamera->AddComponent<PageAchievement>();
  page->textKey = v.textKey;
  page->textCoin = v.textCoin;
  page->textHighScore = v.textHighScore;
  page->textHighCoin = v.textHighCoin;
  for (Handle<engine::Text> count : {v.textHighScore, v.textHighCoin}) {
    count->GetObject().AddComponent<EffectUpScore>();
  }
  page->doubleCoin = v.buttonDoubleCoin;
  page->imageDoubleCoin = v.imageDoubleCoin;
  page->textDoubleCoin = v.textDoubleCoin;
  page->panelFBLogin = v.panelFBLogin;
  page->textPlay = v.textPlay;
  page->textScore = v.textScore;
  page->textLoginFB = v.textLoginFB;
  page->textNoteBonus = v.textNoteBonus;
  page->textShop = v.textShop;
  page->lists = v.lists;
  BindMethod(v.buttonPlay, page, "ButtonPlayClick");
  BindMethod(v.buttonGoHome, page, "ButtonGoHomeClick");
  BindMethod(v.buttonShop, page, "ButtonShopClick");
  BindMethod(v.buttonLogin, page, "ButtonLoginFacebook");
  BindMethod(v.buttonDoubleCoin, page, "DoubleCoins");
  static constexpr const char* kTabMethods[4] = {"ButtonTopFacebookClick", "ButtonTopCountryClick",
                                                 "ButtonTopWorldClick", "ButtonTopMultiplayerClick"};
  for (size_t i = 0; i < v.tabs.size(); ++i) BindMethod(v.tabs[i], page, kTabMethods[i]);
  return v.root;
}

}  // namespace content
