// The leaderboard and new-best pages in each of the game's languages: every label, in every state
// of a board (loading, no content, rows; the log-in prompt), fits its rectangle once the labels
// have fitted themselves, with the widest numbers the pages show; and a language chosen after the
// build reaches every text of the leaderboard through ChangeAllLanguage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/achievement_page.h"
#include "content/ui/achievement_view.h"
#include "content/ui/high_score_view.h"
#include "engine/core/object.h"
#include "engine/device/device.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/online/page_achievement.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"
#include "support/label_fits.h"

namespace {

class AchievementViewLayout : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(AllLanguages::Build().empty());
    engine::Device::SetScreenSize(540, 960);
  }

  // Every label of the page, with every board's panels and a full first row shown at once.
  static std::vector<const engine::Text*> ShowAll(const content::AchievementView& v) {
    v.root->SetActive(true);
    v.panelFBLogin->SetActive(true);
    std::vector<const engine::Text*> labels = {v.textKey.Get(),      v.textCoin.Get(),  v.textHighScore.Get(),
                                               v.textHighCoin.Get(), v.textScore.Get(), v.textDoubleCoin.Get(),
                                               v.textPlay.Get(),     v.textShop.Get(),  v.textLoginFB.Get(),
                                               v.textNoteBonus.Get()};
    for (const BoardWidgets& b : v.lists) {
      b.parentList->SetActive(true);
      b.panelLoading->SetActive(true);
      b.panelNoContent->SetActive(true);
      const BoardRowWidgets& r = b.rows[0];
      r.row->SetActive(true);
      r.name->SetText("Maximilian Wolfgang");
      r.score->SetText("99999999");
      r.index->SetText("30");
      for (const engine::Text* t :
           {b.textTab.Get(), b.textLoading.Get(), b.textNoContent.Get(), r.name.Get(), r.score.Get(), r.index.Get()}) {
        labels.push_back(t);
      }
    }
    v.textKey->SetText("9999");
    v.textCoin->SetText("9999999");
    v.textHighScore->SetText("9999999");
    v.textHighCoin->SetText("99999");
    return labels;
  }
};

TEST_F(AchievementViewLayout, EveryLabelFitsInEveryLanguage) {
  for (int language = 0; language < static_cast<int>(AllLanguages::kLanguageCount); ++language) {
    Modules::indexLanguage = language;
    const std::string where = "language " + std::to_string(language);
    const content::AchievementView v = content::BuildAchievementView(language);
    const std::vector<const engine::Text*> labels = ShowAll(v);
    Frames(1);
    for (const engine::Text* t : labels) vxtest::ExpectFits(t, where);
    engine::Destroy(v.root);
    Frames(1);
  }
}

TEST_F(AchievementViewLayout, TheNewBestPageFitsInEveryLanguage) {
  for (int language = 0; language < static_cast<int>(AllLanguages::kLanguageCount); ++language) {
    Modules::indexLanguage = language;
    const std::string where = "language " + std::to_string(language);
    const content::HighScoreView v = content::BuildHighScoreView(language);
    v.root->SetActive(true);
    v.textHighScore->SetText("99999999");
    Frames(1);
    for (const engine::Text* t : {v.textTitleHighScore.Get(), v.textHighScore.Get(), v.textTapToContinue.Get()}) {
      vxtest::ExpectFits(t, where);
    }
    engine::Destroy(v.root);
    Frames(1);
  }
}

TEST_F(AchievementViewLayout, ALanguageChosenLaterReachesEveryText) {
  constexpr int kJapanese = 7;
  ASSERT_EQ(AllLanguages::topLoading.size(), AllLanguages::kLanguageCount);
  Modules::indexLanguage = 0;
  engine::Handle<engine::Object> root = content::BuildAchievementPage(0);
  Modules::containAchievement = root;
  root->SetActive(true);
  auto* page = root->FindChild("MainCamera")->GetComponentPtr<PageAchievement>();
  Modules::indexLanguage = kJapanese;
  page->ChangeAllLanguage();
  const auto ja = [](const std::vector<std::string>& entry) { return entry[kJapanese]; };
  EXPECT_EQ(page->textPlay->GetText(), ja(AllLanguages::menuPlay));
  EXPECT_EQ(page->textScore->GetText(), ja(AllLanguages::topScore));
  EXPECT_EQ(page->textDoubleCoin->GetText(), ja(AllLanguages::topDoubleCoin));
  EXPECT_EQ(page->textLoginFB->GetText(), ja(AllLanguages::topLoginFacebook));
  EXPECT_EQ(page->textNoteBonus->GetText(),
            ja(AllLanguages::topNoteGetStart) + " 10000 " + ja(AllLanguages::topNoteGetEnd));
  const std::vector<std::string>* titles[4] = {&AllLanguages::topTopFriend, &AllLanguages::topTopCountry,
                                               &AllLanguages::topTopWorld, &AllLanguages::topTopMultiplayer};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(page->lists[i].textTab->GetText(), ja(*titles[i]));
    EXPECT_EQ(page->lists[i].textLoading->GetText(), ja(AllLanguages::topLoading));
    EXPECT_EQ(page->lists[i].textNoContent->GetText(), ja(AllLanguages::topNoContent));
  }
}

}  // namespace
