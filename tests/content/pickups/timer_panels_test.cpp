// The power-up timer panel templates: the parts the game looks up on a copy, and the column as
// the game fills it on the run page, on a narrow and a wide phone: every pill on screen, none
// over another or over the score column, the bar emptying with the time; with a picture of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ui/icon_atlas.h"
#include "content/ui/main_page_view.h"
#include "content/ui/timer_panels.h"
#include "content/ui/view_kit.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/internal/ui_gl.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/widgets.h"
#include "game/core/modules.h"
#include "game/runner/panel_show_use_item.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"
#include "support/offscreen_drawing.h"

namespace {

using engine::Handle;
using engine::Object;

// Fills the run page's column through Modules::SetPanelShowItem and measures the result in screen
// space, then lets time pass and reads the bar and the board count. The column tests follow one
// order: set the screen size, call RunPage, run frames, and only then look. Much of the state they
// use is global (Modules, the device, the UI), so the fixture's Clean runs before and after each
// test and again between phones.
struct ScreenBox {
  float x0, y0, x1, y1;
  // The comparisons are strict, so boxes that merely share an edge do not overlap: 0 to 10 beside
  // 10 to 20 gives false.
  bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
ScreenBox OnScreen(const Object& o) {
  const engine::ui::Frame f = engine::ui::FrameOf(o);
  // Two opposite corners are mapped and then sorted with min and max, because the mapping to the
  // screen may flip an axis. The box is exact as long as the object is not turned on the screen.
  const engine::Vector2 a = f.toScreen.Apply({f.rect.xMin, f.rect.yMin});
  const engine::Vector2 b = f.toScreen.Apply({f.rect.xMax, f.rect.yMax});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Frames of one fixed step, as the panels' timers count.
constexpr float kStep = 0.02f;

class TimerPanels : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Ui::InstallFrameHook();
    engine::Animation::Install();
  }

  // The run page with the column filled as the game fills it: every kind that has a timer.
  content::MainPageView RunPage() {
    EXPECT_TRUE(AllLanguages::Build().empty());
    content::MainPageView v = content::BuildMainPageView(0);
    v.containUIMenu->SetActive(false);
    v.containUIPlay->SetActive(true);
    const content::TimerPanels& t = content::BuildTimerPanels();
    Modules::containMesItems = v.containMesItems;
    Modules::panelShowEatItemsLeft = t.panelShowEatItemsLeft;
    Modules::panelShowEatItemsRight = t.panelShowEatItemsRight;
    Modules::statusGame = StatusGame::play;
    Modules::totalSkis = 3;
    engine::RandomSeed(3);
    // With the atlas icon the pickup passes for each kind.
    const auto& icons = content::Icons().powerUps;
    const std::pair<TypeItems, size_t> kinds[] = {{TypeItems::magnet, 2},  {TypeItems::sneaker, 1},
                                                  {TypeItems::xpoint, 4},  {TypeItems::hoverboard, 0},
                                                  {TypeItems::jetpack, 3}, {TypeItems::hoverbike, 5}};
    for (const auto& [kind, icon] : kinds) Modules::SetPanelShowItem(kind, icons[icon]);
    return v;
  }
};

TEST_F(TimerPanels, TheTemplatesCarryWhatTheGameLooksUp) {
  const content::TimerPanels& t = content::BuildTimerPanels();
  for (Handle<Object> panel : {t.panelShowEatItemsLeft, t.panelShowEatItemsRight}) {
    ASSERT_TRUE(panel);
    SCOPED_TRACE(panel->Name());
    EXPECT_NE(panel->GetComponentPtr<engine::Animator>(), nullptr);
    EXPECT_NE(panel->GetComponentPtr<engine::UiBody>(), nullptr) << "drops into its slot";
    EXPECT_NE(panel->GetComponentPtr<content::view::FollowLocalPosition>(), nullptr) << "placed by local position";
    Handle<Object> icon = panel->FindChild("Icon"), bar = panel->FindChild("RunTime"),
                   number = panel->FindChild("Number");
    ASSERT_TRUE(icon && bar && number) << "direct children";
    EXPECT_NE(icon->GetComponentPtr<engine::Image>(), nullptr);
    auto* fill = bar->GetComponentPtr<engine::Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetType(), engine::Image::Type::Filled);
    EXPECT_EQ(fill->fillMethod, engine::Image::FillMethod::Horizontal);
    EXPECT_NE(number->GetComponentPtr<engine::Text>(), nullptr);
  }
  EXPECT_NE(t.panelShowEatItemsLeft, t.panelShowEatItemsRight);
}

TEST_F(TimerPanels, AFullColumnStaysOnScreenClearOfTheScoreOnEveryPhone) {
  struct Phone {
    int w, h;
  };
  for (const Phone& p : {Phone{480, 800}, Phone{369, 800}, Phone{540, 960}, Phone{1080, 2340}}) {
    SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h));
    TearDown();
    SetUp();
    engine::Device::SetScreenSize(p.w, p.h);
    content::MainPageView v = RunPage();
    Seconds(0.6f, kStep);
    std::vector<ScreenBox> pills;
    for (Object* c : v.containMesItems->ChildrenView()) pills.push_back(OnScreen(*c->FindChild("Back")));
    ASSERT_EQ(pills.size(), 6u);
    const ScreenBox score = OnScreen(*v.textHighScore->GetObject().Self());
    for (size_t i = 0; i < pills.size(); ++i) {
      const ScreenBox& b = pills[i];
      EXPECT_GE(b.x0, 0);
      EXPECT_LE(b.x1, static_cast<float>(p.w));
      EXPECT_GE(b.y0, 0);
      EXPECT_LE(b.y1, static_cast<float>(p.h));
      EXPECT_FALSE(b.Overlaps(score)) << "pill " << i << " over the best score";
      for (size_t j = i + 1; j < pills.size(); ++j) EXPECT_FALSE(b.Overlaps(pills[j])) << i << " over " << j;
    }
  }
}

TEST_F(TimerPanels, TheBarEmptiesAndTheBoardCountShows) {
  engine::Device::SetScreenSize(540, 960);
  content::MainPageView v = RunPage();
  Seconds(0.1f, kStep);
  Object* magnet = v.containMesItems->ChildrenView()[0];
  Object* board = v.containMesItems->ChildrenView()[3];
  EXPECT_EQ(board->FindChild("Number")->GetComponentPtr<engine::Text>()->GetText(), "2") << "hoverboards left";
  auto* timer = magnet->GetComponentPtr<PanelShowUseItem>();
  ASSERT_NE(timer, nullptr);
  timer->ResetTime({4, 4});
  Seconds(2, kStep);
  EXPECT_NEAR(magnet->FindChild("RunTime")->GetComponentPtr<engine::Image>()->FillAmount(), 0.5f, 0.01f);
}

// ---- Picture -----------------------------------------------------------------------------------

TEST_F(TimerPanels, PictureOfTheColumn) {
  constexpr int kW = 540, kH = 960;
  vxtest::OffscreenDrawing gl;
  std::string error;
  ASSERT_TRUE(gl.Open(kW, kH, &error)) << "no offscreen OpenGL ES 3 context (" << error << ")";
  engine::InstallUiOverlay(*gl.renderer);
  engine::Device::SetScreenSize(kW, kH);
  Handle<Object> back = engine::CreateObject("Backdrop");
  back->AddComponent<engine::Canvas>()->sortOrder = -100;
  back->AddComponent<engine::RectTransform>()->Stretch();
  back->AddComponent<engine::Image>()->SetColor({0.5f, 0.72f, 0.95f, 1});
  content::MainPageView v = RunPage();
  Seconds(0.5f, kStep);
  // Different times left, so the bars differ.
  int i = 0;
  for (Object* c : v.containMesItems->ChildrenView()) {
    auto* t = c->GetComponentPtr<PanelShowUseItem>();
    t->runTimeCool = t->totalTime * i++ / 7;
  }
  Seconds(0.1f, kStep);
  gl.renderer->Render(kW, kH);
  engine::Picture shot(kW, kH);
  ASSERT_TRUE(gl.renderer->ReadScreen(0, 0, kW, kH, shot.MutablePixels()));
  const std::string path = (std::filesystem::temp_directory_path() / "vx_timer_panels.png").string();
  shot.WritePng(path);
  std::printf("[ picture ] %s\n", path.c_str());
  // The bars' green shows.
  int green = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const engine::Color32 p = shot.GetPixel(x, y);
      green += p.g > 190 && p.r < 130 && p.b < 140;
    }
  }
  EXPECT_GT(green, 1500);
  vxtest::ResetProcess();  // the world goes while the context its GPU names belong to is there
  gl.Close();
}

}  // namespace
