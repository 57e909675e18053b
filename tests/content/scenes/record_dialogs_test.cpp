// The missions and challenge dialogs in the built main scene, over the scripted web: every widget
// their pages set is one of the dialog's, the dialogs are in the game's list of dialogs, and
// through taps on the real keys the day's record is shown, taken with Apply, dropped with Cancel
// (and fetched again), and the dialog closed with its close key or the back key.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "content/scenes/main_scene.h"
#include "content/ui/icon_atlas.h"
#include "engine/anim/animation.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/net/web.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/save_load_data.h"
#include "game/core/ui_roots.h"
#include "game/progression/challenge_controller.h"
#include "game/progression/missions_controller.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"
#include "support/fake_web.h"
#include "support/find_object.h"
#include "views_fixture.h"

namespace {

using engine::Handle;
using engine::Object;

struct PageCase {
  const char* name;
  const char* menuButton;
  const char* url;
  const char* record;
  const char* saveKey;
  std::string* use;
  bool* autoGet;
  PageMainGame::ObjectRef PageMainGame::*box;
  RecordPage* (*find)(Object&);
  // What the well shows for `record`, read off the page's widgets.
  std::string (*shown)(RecordPage&);
};

std::string ShownMission(RecordPage& p) {
  auto& m = static_cast<MissionsController&>(p);
  const bool icons = m.iconRequire->GetSprite() == Modules::listMissions[2].icon &&
                     m.iconResult->GetSprite() == Modules::listIconBonus[1];
  return m.numRequire->GetText() + " -> " + m.numResult->GetText() + (icons ? "" : " (wrong icons)");
}

std::string ShownChallenge(RecordPage& p) { return static_cast<ChallengeController&>(p).textValueText->GetText(); }

const std::vector<PageCase>& Cases() {
  static const std::vector<PageCase> cases = {
      {"missions", "ButtonMissions", "http://scores.test/GetMissions.php", "M;2027-01-03;2;12;1;3", "SaveDataMissions",
       &Modules::dataMissionsUse, &Modules::autoGetMissions, &PageMainGame::missionsBox,
       [](Object& o) -> RecordPage* { return o.GetComponentPtr<MissionsController>(); }, ShownMission},
      {"challenge", "ButtonChallenge", "http://scores.test/GetChallenge.php", "C;2027-01-03;DROME;0;300,600",
       "SaveDataChallenge", &Modules::dataChallengeUse, &Modules::autoGetChallenge, &PageMainGame::challengeBox,
       [](Object& o) -> RecordPage* { return o.GetComponentPtr<ChallengeController>(); }, ShownChallenge},
  };
  return cases;
}

const char* const kShown[] = {"x12 -> x3", "DROME"};

class RecordDialogs : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Animation::Install();
    engine::Device::SetScreenSize(540, 960);
    engine::Web::Install();
    web = &vxtest::InstallFakeWeb();
    content::RegisterAll();
    content::BuildMainSceneWithReadyPool(false);
    page = PageMainGame::Find();
    ASSERT_NE(page, nullptr);
    Modules::scoreServerHost = "http://scores.test";
    // The scene data's item kinds, reward pictures and letters: any pictures serve here.
    const content::IconAtlas& icons = content::Icons();
    Modules::listMissions.clear();
    for (const engine::SpriteRef& icon :
         {icons.coin, icons.key, icons.powerUps[0], icons.powerUps[2], icons.mysteryBox})
      Modules::listMissions.push_back({icon, {}});
    Modules::listIconBonus = {icons.coin, icons.key, icons.powerUps[0], icons.powerUps[5], icons.powerUps[4]};
    Modules::listChallenge.clear();
    for (const char* letter : {"V", "E", "X", "A", "D", "R", "O", "M"}) Modules::listChallenge.push_back({letter, {}});
    // The menu, which asks for the day's records; unscripted, both fail as without network.
    page->ResetGame();
    ASSERT_GT(FramesUntil([&] { return !Page(Cases()[0]).Fetching() && !Page(Cases()[1]).Fetching(); }), 0);
  }
  void TearDown() override {
    engine::Web::Shutdown();
    EngineTest::TearDown();
  }

  RecordPage& Page(const PageCase& c) { return *c.find(page->GetObject()); }
  Object& Box(const PageCase& c) { return *(page->*c.box).Get(); }

  // A finger down and up at the centre of the object, as a player taps it.
  void Tap(const Object& o) {
    const engine::Vector2 p = vxviews::CentreOnScreen(o);
    engine::Object* hit = engine::Ui::HitTest(p);
    EXPECT_EQ(hit, &o) << o.Name() << " is not what a finger there touches: " << (hit ? hit->Name() : "nothing");
    engine::Ui::Pointer(engine::PointerPhase::Down, p.x, p.y);
    engine::Ui::Pointer(engine::PointerPhase::Up, p.x, p.y);
    Frames(1);
  }
  void Tap(const Object& root, std::string_view name) {
    Handle<Object> o = vxtest::FindDescendant(root.Self(), name);
    ASSERT_FALSE(o.IsNull()) << name;
    Tap(*o);
  }

  // The menu's key opens the dialog; its pop is over half a second later.
  void Open(const PageCase& c) {
    Tap(*page->containUIMenu.Get(), c.menuButton);
    Seconds(0.5);
    ASSERT_TRUE(Box(c).ActiveInHierarchy()) << c.name;
  }

  // A reset to the menu with the day's record answered.
  void Fetch(const PageCase& c, const char* answer) {
    web->Reply(c.url, 200, answer, 3);
    page->ResetGame();
    ASSERT_GT(FramesUntil([&] { return !Page(c).Fetching(); }), 0) << c.name;
  }

  vxtest::FakeWeb* web = nullptr;
  PageMainGame* page = nullptr;
};

TEST_F(RecordDialogs, EveryWidgetOfBothPagesIsTheirDialogsAndTheKeysCallThePage) {
  for (const PageCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    RecordPage& p = Page(c);
    Object& box = Box(c);
    EXPECT_EQ(p.messageBox.Get(), &box);
    EXPECT_FALSE(box.ActiveSelf()) << "built hidden";
    EXPECT_TRUE(vxtest::FindDescendant(page->containUIMenu, c.menuButton)->ActiveSelf()) << "the menu offers it";
    std::vector<const Object*> widgets = {p.parentContent.Get(),           p.panelWaiting.Get(),
                                          &p.textTitle->GetObject(),       &p.textInfo->GetObject(),
                                          &p.textNote->GetObject(),        &p.textNoContent->GetObject(),
                                          &p.textApplyCancel->GetObject(), &p.imageButApplyCancel->GetObject()};
    if (auto* m = dynamic_cast<MissionsController*>(&p)) {
      for (const Object* o : {&m->iconRequire->GetObject(), &m->iconResult->GetObject(), &m->numRequire->GetObject(),
                              &m->numResult->GetObject()})
        widgets.push_back(o);
    } else {
      widgets.push_back(&static_cast<ChallengeController&>(p).textValueText->GetObject());
    }
    for (const Object* o : widgets) {
      ASSERT_NE(o, nullptr);
      bool inside = false;
      for (const Object* up = o; up && !inside; up = up->ParentPtr()) inside = up == &box;
      EXPECT_TRUE(inside) << o->Name() << " is not in the dialog";
    }
    for (const auto& [name, method] :
         {std::pair{"ButtonApplyCancel", "ButtonApplyCancelClick"}, std::pair{"ButtonClose", "ButtonCloseClick"}}) {
      Handle<Object> key = vxtest::FindDescendant(box.Self(), name);
      ASSERT_FALSE(key.IsNull()) << name;
      const engine::Button* b = key->GetComponentPtr<engine::Button>();
      ASSERT_NE(b, nullptr) << name;
      EXPECT_EQ(b->clickTarget.Get(), &p) << name;
      EXPECT_EQ(b->clickMethod, method) << name;
    }
  }
  // The dump's "ui" names them while they show.
  for (const std::string_view name : {"missionsBox", "challengeBox"}) {
    bool listed = false;
    for (const UiRoot& root : UiRoots()) listed = listed || (root.name == name && !root.find().IsNull());
    EXPECT_TRUE(listed) << name;
  }
}

TEST_F(RecordDialogs, TheFirstRecordFetchedIsTakenWithoutATap) {
  for (const PageCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(*c.autoGet) << "a fresh launch";
    Fetch(c, c.record);
    EXPECT_EQ(*c.use, c.record);
    EXPECT_EQ(SaveLoadData::LoadData(c.saveKey, true), c.record);
    Open(c);
    RecordPage& p = Page(c);
    EXPECT_EQ(c.shown(p), kShown[&c - Cases().data()]);
    EXPECT_EQ(p.textApplyCancel->GetText(), AllLanguages::menuCancel[0]);
    EXPECT_EQ(p.imageButApplyCancel->GetColor(), p.colorCancel);
    Tap(Box(c), "ButtonClose");
    Seconds(0.5);
  }
}

TEST_F(RecordDialogs, ApplyTakesTheRecordOnShowCancelDropsItAndTheCloseKeyCloses) {
  for (const PageCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    *c.autoGet = false;
    Fetch(c, c.record);
    EXPECT_EQ(*c.use, "") << "shown, not taken";
    Open(c);
    RecordPage& p = Page(c);
    Object& box = Box(c);
    EXPECT_TRUE(p.parentContent->ActiveInHierarchy());
    EXPECT_FALSE(p.textNoContent->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(p.panelWaiting->ActiveInHierarchy());
    EXPECT_EQ(c.shown(p), kShown[&c - Cases().data()]);
    EXPECT_EQ(p.textApplyCancel->GetText(), AllLanguages::menuApply[0]);
    EXPECT_EQ(p.imageButApplyCancel->GetColor(), p.colorApply);

    Tap(box, "ButtonApplyCancel");
    EXPECT_EQ(*c.use, c.record);
    EXPECT_EQ(SaveLoadData::LoadData(c.saveKey, true), c.record);
    EXPECT_EQ(p.textApplyCancel->GetText(), AllLanguages::menuCancel[0]);
    EXPECT_EQ(p.imageButApplyCancel->GetColor(), p.colorCancel);
    // The whole key turns, not only the piece the page colours.
    Handle<Object> key = vxtest::FindDescendant(box.Self(), "ButtonApplyCancel");
    for (const char* piece : {"Corner", "Left"}) {
      Handle<Object> o = vxtest::FindDescendant(key->FindChild("Face"), piece);
      ASSERT_FALSE(o.IsNull()) << piece;
      EXPECT_EQ(o->GetComponentPtr<engine::Image>()->GetColor(), p.colorCancel) << piece;
    }

    // Cancel: dropped and saved so, and the day's record asked for again (the server has none now).
    const size_t sent = web->SentRequests().size();
    web->Reply(c.url, 200, "null", 3);
    Tap(box, "ButtonApplyCancel");
    EXPECT_EQ(*c.use, "");
    EXPECT_EQ(SaveLoadData::LoadData(c.saveKey, true), "");
    EXPECT_EQ(p.textApplyCancel->GetText(), AllLanguages::menuApply[0]);
    EXPECT_EQ(p.imageButApplyCancel->GetColor(), p.colorApply);
    ASSERT_EQ(web->SentRequests().size(), sent + 1);
    EXPECT_EQ(web->SentRequests().back().url, c.url);
    EXPECT_TRUE(p.panelWaiting->ActiveInHierarchy()) << "waiting for the answer";
    Seconds(0.2);
    EXPECT_FALSE(p.panelWaiting->ActiveInHierarchy());
    EXPECT_TRUE(p.textNoContent->GetObject().ActiveInHierarchy()) << "nothing to show";
    EXPECT_FALSE(p.parentContent->ActiveInHierarchy());

    Tap(box, "ButtonClose");
    Seconds(0.5);
    EXPECT_FALSE(box.ActiveSelf()) << "closed";
  }
}

TEST_F(RecordDialogs, WhileTheFetchIsInFlightTheDialogWaitsAndApplyThenCloses) {
  const PageCase& c = Cases()[0];
  web->hangUnscripted = true;
  page->ResetGame();  // unanswered: the scripted web holds it
  Open(c);
  RecordPage& p = Page(c);
  EXPECT_TRUE(p.Fetching());
  EXPECT_TRUE(p.panelWaiting->ActiveInHierarchy());
  EXPECT_FALSE(p.textNoContent->GetObject().ActiveInHierarchy());
  EXPECT_FALSE(p.parentContent->ActiveInHierarchy());
  // Nothing on show: Apply closes, and takes nothing.
  Tap(Box(c), "ButtonApplyCancel");
  Seconds(0.5);
  EXPECT_FALSE(Box(c).ActiveSelf());
  EXPECT_EQ(*c.use, "");
}

TEST_F(RecordDialogs, TheBackKeyClosesAnOpenDialogAndNothingElse) {
  for (const PageCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Open(c);
    EXPECT_TRUE(engine::Ui::DeliverBackKey());
    Seconds(0.5);
    EXPECT_FALSE(Box(c).ActiveSelf());
    EXPECT_FALSE(page->mesSetting->ActiveSelf()) << "the menu's own back (the settings) did not run";
  }
  EXPECT_TRUE(engine::Ui::DeliverBackKey()) << "with the dialogs gone, the menu's own back";
  EXPECT_TRUE(page->mesSetting->ActiveSelf());
}

}  // namespace
