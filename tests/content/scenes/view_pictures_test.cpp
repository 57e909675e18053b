// Every view drawn by the real GL renderer offscreen, its hidden parts shown, over a plain sky and
// road backdrop, written as PNGs to look at (the folder in VX_VIEWS_DIR, else /tmp/views). Each
// picture must show its panel's navy face or its overlay's light text where the layout puts it:
// a view built off screen, a face without its texts, or a dialog drawn under the page shows here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ui/high_score_view.h"
#include "content/ui/icon_atlas.h"
#include "content/ui/main_page_view.h"
#include "content/ui/run_banners.h"
#include "content/ui/run_dialogs.h"
#include "content/ui/timer_panels.h"
#include "content/ui/ui_kit.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/internal/ui_gl.h"
#include "engine/ui/rect_transform.h"
#include "support/offscreen_drawing.h"
#include "tests/content/scenes/views_fixture.h"

namespace {

using engine::Handle;
using engine::Object;

std::filesystem::path Folder() {
  const char* env = std::getenv("VX_VIEWS_DIR");
  std::filesystem::path dir = env && *env ? env : "/tmp/views";
  std::filesystem::create_directories(dir);
  return dir;
}

// A sky fading into a grey road, as the run's camera mostly sees, so contrast is judged fairly.
void Backdrop() {
  Handle<Object> canvas = engine::CreateObject("Backdrop");
  canvas->AddComponent<engine::Canvas>()->sortOrder = -100;
  constexpr int kBands = 24;
  for (int i = 0; i < kBands; ++i) {
    const float t = static_cast<float>(i) / (kBands - 1);
    Handle<Object> band = engine::CreateObject("Band", canvas);
    auto* rt = band->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 1 - static_cast<float>(i + 1) / kBands};
    rt->anchorMax = {1, 1 - static_cast<float>(i) / kBands};
    rt->sizeDelta = {0, 0};
    const engine::Color sky{0.45f + 0.3f * t, 0.70f + 0.15f * t, 0.95f, 1}, road{0.42f, 0.44f, 0.48f, 1};
    const bool ground = i >= kBands * 11 / 20;
    band->AddComponent<engine::Image>()->SetColor(
        ground ? engine::Color{road.r + 0.05f * t, road.g + 0.05f * t, road.b, 1} : sky);
  }
}

struct Shot {
  std::string name;
  std::function<void()> build;
  // Where the picture must show the navy face (fraction of the screen from lower left) or, for
  // overlays, light text in the top band.
  bool dialog = true;
};

// One GL context for every picture, as big as the biggest: the icon atlas is uploaded once and a
// renderer made later would take the first context's texture names for its own.
class ViewPictures : public vxviews::ViewsTest {
 protected:
  static constexpr int kMaxW = 1080, kMaxH = 1920;
  static void SetUpTestSuite() {
    gl_ = new vxtest::OffscreenDrawing();
    if (!gl_->Open(kMaxW, kMaxH, &error_)) return;
    engine::InstallUiOverlay(*gl_->renderer);
    open_ = true;
  }
  static void TearDownTestSuite() {
    gl_->Close();
    delete gl_;
    gl_ = nullptr;
  }
  void Draw(const Shot& shot, int w, int h) {
    ASSERT_TRUE(open_) << error_;
    TearDown();  // each picture from a fresh process
    SetUp();
    engine::Device::SetScreenSize(w, h);
    Backdrop();
    shot.build();
    gl_->renderer->Render(w, h);
    engine::Picture pic(w, h);
    ASSERT_TRUE(gl_->renderer->ReadScreen(0, 0, w, h, pic.MutablePixels()));
    const std::string file =
        (Folder() / (shot.name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
    pic.WritePng(file);
    int face = 0, light = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const engine::Color32 p = pic.GetPixel(x, y);
        const bool middle = std::abs(y - h / 2) < h / 4;
        face += middle && std::abs(p.r - 33) < 14 && std::abs(p.g - 43) < 14 && std::abs(p.b - 92) < 14;
        light += y > h * 3 / 4 && p.r > 235 && p.g > 235 && p.b > 235;
      }
    }
    if (shot.dialog) {
      EXPECT_GT(face, w * h / 100) << shot.name << " " << file;
    } else {
      EXPECT_GT(light, w * h / 4000) << shot.name << " " << file;
    }
    TearDown();
  }
  static inline vxtest::OffscreenDrawing* gl_ = nullptr;
  static inline std::string error_;
  static inline bool open_ = false;
};

content::MainPageView RunPage(int language) {
  content::MainPageView v = content::BuildMainPageView(language);
  v.containUIMenu->SetActive(false);
  v.containUIPlay->SetActive(true);
  v.textScorePlay->SetText("0012840");
  v.textCoinPlay->SetText("137");
  v.textXPointPlay->SetText("x4");
  v.textHighScore->SetText("25400");
  v.panelHighScoreNow->SetActive(true);
  Handle<Object> a = engine::Instantiate(v.panelShowBuyItems, engine::Vector3(0, 0, 0));
  a->SetParent(v.containButtonBuy, false);
  Handle<Object> b = engine::Instantiate(v.panelShowBuyItems, engine::Vector3(0, 120, 0));
  b->SetParent(v.containButtonBuy, false);
  b->FindChild("Number")->GetComponentPtr<engine::Text>()->SetText("3");
  return v;
}

// The day's goals on the run page as the game fills them: the mission's count, the challenge's
// word with its first letter found, and four power-up timers in their slots beside them.
void ShowGoals(const content::MainPageView& v) {
  v.panelMissions->SetActive(true);
  v.textMissions->SetText("3/10");
  v.panelMissions->FindChild("IconMissions")
      ->GetComponentPtr<engine::Image>()
      ->SetSprite(content::Icons().missionItems[2]);
  v.panelChallenge->SetActive(true);
  Handle<Object> row = v.panelChallenge->FindChild("Content");
  const std::string word = "DOVE";
  for (size_t i = 0; i < word.size(); ++i) {
    Handle<Object> letter = i == 0 ? row->FindChild("Text") : engine::Instantiate(row->FindChild("Text"), row);
    auto* text = letter->GetComponentPtr<engine::Text>();
    text->SetText(std::string(1, word[i]));
    text->SetColor(i == 0 ? engine::Color{1, 0.92f, 0.016f, 1} : engine::Color{0, 40.0f / 255, 70.0f / 255, 1});
  }
  const content::TimerPanels& timers = content::BuildTimerPanels(0);
  for (int slot = 0; slot < 4; ++slot) {
    const bool right = slot % 2 == 1;
    Handle<Object> t =
        engine::Instantiate(right ? timers.panelShowEatItemsRight : timers.panelShowEatItemsLeft, v.containMesItems);
    const engine::Vector3 place(right ? 250.0f : -490.0f, static_cast<float>(slot / 2) * 60.0f, 0.0f);
    t->SetLocalPosition(place);
    t->GetComponentPtr<engine::RectTransform>()->SetLocalPosition({place.x, place.y});
  }
}

// Copies place themselves from their local position in the frame's late update.
void Settle() {
  engine::Frame::Run(0);
  engine::Frame::Run(0);
}

std::vector<Shot> Shots(int language) {
  const std::string tag = "_" + std::to_string(language);
  return {
      {"page_menu" + tag, [=] { content::BuildMainPageView(language); }, false},
      {"page_run" + tag,
       [=] {
         content::MainPageView v = RunPage(language);
         ShowGoals(v);
         Handle<Object> pop = engine::Instantiate(v.panelEffectAddPoint, engine::Vector3(40, 150, 0));
         pop->SetParent(v.containEffectAddPoint, false);
         Settle();
       },
       false},
      {"page_run_guide" + tag,
       [=] {
         content::MainPageView v = RunPage(language);
         v.panelHighScoreNow->SetActive(false);
         v.panelViewEnemy->SetActive(true);
         v.panelGameGuide->SetActive(true);
         v.panelBonus->SetActive(true);
         v.panelCrackGlass->SetActive(true);
         Settle();
         // The reward pop-up as it holds, after popping in.
         vxtest::Seconds(0.6);
       },
       false},
      {"save_me" + tag,
       [=] {
         RunPage(language);
         auto d = content::BuildSaveMeDialog(language);
         d.iconCooldown->SetFillAmount(0.62f);
         d.totalTextKey->SetText("12");
         d.mesSaveMeBox->SetActive(true);
         Settle();
       }},
      {"pause" + tag,
       [=] {
         RunPage(language);
         content::BuildPauseDialog(language).mesPauseGame->SetActive(true);
         Settle();
       }},
      {"count_down" + tag,
       [=] {
         RunPage(language);
         auto d = content::BuildCountTimeDialog(language);
         d.mesCountTime->SetActive(true);
         Handle<Object> n = engine::Instantiate(d.effectCount, engine::Vector3(0, -35, 0));
         n->SetParent(d.mesCountTime, false);
         n->SetLocalScale({1, 1, 1});
         Settle();
         n->SetLocalScale({1, 1, 1});
       }},
      {"bonus_first" + tag,
       [=] {
         RunPage(language);
         content::BuildBonusFirstDialog(language).bonusFirstBox->SetActive(true);
         Settle();
       }},
      {"not_enough_keys" + tag,
       [=] {
         RunPage(language);
         auto d = content::BuildNotEnoughKeyDialog(language);
         d.textTotalKeySave->SetText("1");
         d.mesNotEnoughKey->SetActive(true);
         Settle();
       }},
      {"high_score" + tag,
       [=] {
         auto p = content::BuildHighScoreView(language);
         p.textHighScore->SetText("12840");
         p.root->SetActive(true);
         Settle();
       }},
      {"banner_bonus" + tag,
       [=] {
         RunPage(language);
         auto b = content::BuildRunBanners(language);
         // The banner comes once the bonus road's backdrop has gone (that one covers the screen).
         b.panelTextEffectBonus->SetActive(true);
         Settle();
       },
       false},
      {"banner_win" + tag,
       [=] {
         RunPage(language);
         auto b = content::BuildRunBanners(language);
         b.textWinLoseBonus->SetText("+500 coins");
         b.panelTextEffectWinLose->SetActive(true);
         Settle();
       },
       false},
  };
}

TEST_F(ViewPictures, EveryViewDrawsItsPanelOrItsTexts) {
  for (int language : {0, 1, 6, 7}) {  // English, Russian, Arabic, Japanese
    for (const Shot& s : Shots(language)) Draw(s, 540, 960);
  }
}

TEST_F(ViewPictures, PageOverlaysHoldUpOnATallAndAWideScreen) {
  for (const Shot& s : Shots(0)) {
    if (s.name.rfind("page_", 0) != 0 && s.name.rfind("pause", 0) != 0) continue;
    Draw(s, 1080, 1920);
    Draw(s, 960, 540);
  }
}

}  // namespace
