// The menu's buttons in the built main scene: each is named after the page handler it calls and
// calls that one, and a button whose page or dialog the scene has not built stays hidden, so the
// menu offers no key that does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "content/scenes/main_scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"
#include "support/find_object.h"

namespace {

using engine::Handle;
using engine::Object;

class MenuButtons : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterAll();
    content::BuildMainSceneWithReadyPool(true);
    page = PageMainGame::Find();
    ASSERT_NE(page, nullptr);
    menu = page->containUIMenu;
    ASSERT_FALSE(menu.IsNull());
  }
  void TearDown() override {
    engine::SetLogSink({});
    engine::SetLogLevel(engine::LogLevel::Info);
    EngineTest::TearDown();
  }

  // The first object of that name under the menu overlay, shown or not.
  Handle<Object> Named(std::string_view name) const { return vxtest::FindDescendant(menu, name); }

  PageMainGame* page = nullptr;
  Handle<Object> menu;
};

struct ButtonCase {
  const char* name;                               // the object, named after the handler
  PageMainGame::ObjectRef PageMainGame::*target;  // the page root or dialog it opens
  const char* says;                               // what the handler logs when the scene lacks it
};

const std::vector<ButtonCase>& Cases() {
  static const std::vector<ButtonCase> cases = {
      {"ButtonRanking", &PageMainGame::containAchievement, "menu: no leaderboard page"},
      {"ButtonHero", &PageMainGame::containHeroConstruct, "menu: no characters page"},
      {"ButtonShop", &PageMainGame::containShopItem, "menu: no shop page"},
      {"ButtonOnline", &PageMainGame::findOpponentsBox, "menu: no find-opponents dialog"},
      {"ButtonSetting", &PageMainGame::mesSetting, "menu: no settings dialog"},
      {"ButtonSkisMenu", &PageMainGame::getSkisBox, "menu: no free-hoverboard dialog"},
      {"ButtonKeyMenu", &PageMainGame::getKeysBox, "menu: no free-keys dialog"},
      {"ButtonMissions", &PageMainGame::missionsBox, "menu: no missions dialog"},
      {"ButtonChallenge", &PageMainGame::challengeBox, "menu: no challenge dialog"},
      {"ButtonRate", &PageMainGame::rateBox, "menu: no rating dialog"},
      {"ButtonShareFacebook", &PageMainGame::shareFBBox, "menu: no share dialog"},
      {"ButtonInviteFacebook", &PageMainGame::inviteFBBox, "menu: no invite dialog"},
  };
  return cases;
}

TEST_F(MenuButtons, AButtonShowsExactlyWhenItsTargetIsBuilt) {
  for (const ButtonCase& c : Cases()) {
    Handle<Object> b = Named(c.name);
    ASSERT_FALSE(b.IsNull()) << c.name << " is built";
    EXPECT_NE(b->GetComponentPtr<engine::Button>(), nullptr) << c.name;
    EXPECT_EQ(b->ActiveSelf(), !(page->*c.target).IsNull()) << c.name;
  }
  // A recorder that never says it can record (nothing is drawn here): its keys do not show.
  for (const char* name : {"ButtonRecord", "ButtonStopRecord", "ButtonUploadVideo"}) {
    Handle<Object> b = Named(name);
    ASSERT_FALSE(b.IsNull()) << name << " is built";
    EXPECT_FALSE(b->ActiveSelf()) << name;
  }
}

TEST_F(MenuButtons, EachButtonCallsTheHandlerItIsNamedAfter) {
  std::vector<std::string> lines;
  engine::SetLogLevel(engine::LogLevel::Debug);
  engine::SetLogSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  for (const ButtonCase& c : Cases()) {
    lines.clear();
    Handle<Object> b = Named(c.name);
    ASSERT_FALSE(b.IsNull()) << c.name;
    b->GetComponentPtr<engine::Button>()->Click();
    if (Object* target = (page->*c.target).Get()) {
      EXPECT_TRUE(target->ActiveSelf()) << c.name << " opens what it is named for";
      continue;
    }
    bool said = false;
    for (const std::string& l : lines) said = said || l.find(c.says) != std::string::npos;
    EXPECT_TRUE(said) << c.name << " should say \"" << c.says << "\"";
  }
  lines.clear();
  Named("ButtonRecord")->GetComponentPtr<engine::Button>()->Click();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "GAME: record: the recorder did not act"), lines.end());
  // The leaderboard key leaves the main page for the leaderboard's root.
  engine::SetLogSink({});
  page->ResetGame();
  Named("ButtonRanking")->GetComponentPtr<engine::Button>()->Click();
  EXPECT_FALSE(page->containMainGame->ActiveSelf());
  EXPECT_TRUE(page->containAchievement->ActiveSelf());
}

TEST_F(MenuButtons, TheUploadKeyGreysOutWithNothingToShare) {
  Handle<Object> upload = Named("ButtonUploadVideo");
  ASSERT_FALSE(upload.IsNull());
  engine::Button* button = upload->GetComponentPtr<engine::Button>();
  button->Click();
  EXPECT_FALSE(button->Interactable());
}

TEST_F(MenuButtons, TheirLabelsFollowTheLanguage) {
  Modules::indexLanguage = 2;  // French
  page->ChangeAllLanguage();
  EXPECT_EQ(page->textButShop->GetText(), AllLanguages::menuShop[2]);
  EXPECT_EQ(page->textButHero->GetText(), AllLanguages::menuHero[2]);
  EXPECT_EQ(page->textButTopRun->GetText(), AllLanguages::menuTopRun[2]);
}

}  // namespace
