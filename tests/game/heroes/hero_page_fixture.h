// The whole game in this process, headless, from a fresh data folder, stepped to its menu: the
// real scene, templates and characters page, for tests that open the page and press its
// buttons the way the scene binds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli_options.h"
#include "app/game_app.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/progression/change_image_click.h"
#include "game/progression/page_construct_hero.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace vxheroes {

class HeroPageTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    options_.headless = true;
    options_.dataDir = dir_.str();
    options_.logLevel = engine::LogLevel::Warn;
    options_.language = engine::SystemLanguage::English;
    ASSERT_TRUE(app::StartHeadlessGame(options_));
    ASSERT_GT(vxtest::FramesUntil([] { return Modules::statusGame == StatusGame::menu && Main() && Page(); }, 60 * 30),
              0);
    vxtest::Frames(2);
  }
  void TearDown() override {
    app::FinishHeadlessGame(options_);
    EngineTest::TearDown();
  }

  static PageMainGame* Main() {
    for (engine::Handle<engine::Object> root : engine::World::Get().Roots()) {
      if (root->Name() != "MainCamera") continue;
      if (auto* page = root->GetComponentPtr<PageMainGame>()) return page;
    }
    return nullptr;
  }
  static PageConstructHero* Page() {
    engine::Object* root = Modules::containHeroConstruct.Get();
    engine::Handle<engine::Object> camera = root ? root->FindChild("MainCamera") : engine::Handle<engine::Object>{};
    return camera ? camera->GetComponentPtr<PageConstructHero>() : nullptr;
  }

  // The menu's HERO button, then the physics steps that build the row.
  PageConstructHero& Open() {
    Main()->ButtonHeroClick();
    vxtest::Steps(12);
    return *Page();
  }

  static std::vector<ChangeImageClick*> Tiles(engine::Handle<engine::Object> row) {
    std::vector<ChangeImageClick*> tiles;
    for (engine::Object* tile : row->ChildrenView()) {
      if (auto* click = tile->GetComponentPtr<ChangeImageClick>()) tiles.push_back(click);
    }
    return tiles;
  }
  static ChangeImageClick* Tile(engine::Handle<engine::Object> row, const std::string& code) {
    for (ChangeImageClick* t : Tiles(row)) {
      if (t->codeObject == code) return t;
    }
    return nullptr;
  }
  static std::string TextOf(engine::Handle<engine::Text> label) { return label ? label->GetText() : "<none>"; }
  static std::string ChildText(const ChangeImageClick& tile, const char* name) {
    engine::Handle<engine::Object> o = Modules::GetChildGameObject(tile.GetObject().Self(), name);
    const auto* t = o ? o->GetComponentPtr<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }

  vxtest::TempDir dir_{"vx-heroes"};
  app::CliOptions options_;
};

}  // namespace vxheroes
