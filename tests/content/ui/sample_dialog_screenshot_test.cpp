// The sample dialog drawn by the real GL renderer offscreen in each of the game's languages: the
// panel shows, its texts light up the body, and every language's picture differs from every
// other's — a dialog stuck in one language, a missing font or an empty entry shows up here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ui/sample_dialog.h"
#include "engine/core/internal/world_frame.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/internal/ui_gl.h"
#include "engine/ui/ui_fixture.h"
#include "game/ui/all_languages.h"

namespace {

constexpr int kW = vxtest::UiGlTest::kShotWidth, kH = vxtest::UiGlTest::kShotHeight;

class SampleDialogShot : public vxtest::UiGlTest {
 protected:
  void SetUp() override {
    vxtest::UiGlTest::SetUp();
    ASSERT_TRUE(AllLanguages::Build().empty());
  }
  engine::Picture Shoot(int language) {
    auto dialog = content::BuildSampleDialog(language);
    renderer_->Render(kW, kH);
    engine::Picture shot(kW, kH);
    EXPECT_TRUE(renderer_->ReadScreen(0, 0, kW, kH, shot.MutablePixels()));
    engine::Destroy(dialog);
    engine::WorldFrame::RunDestroyQueue();
    return shot;
  }
};

bool Near(engine::Color32 p, engine::Color32 c, int tol) {
  return std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol;
}

TEST_F(SampleDialogShot, EachLanguageShowsThePanelWithItsOwnTexts) {
  std::vector<engine::Picture> shots;
  // The panel's face spans 420 × 560 reference px about the centre: 252 × 336 px here.
  const int x0 = kW / 2 - 120, x1 = kW / 2 + 120, y0 = kH / 2 - 160, y1 = kH / 2 + 160;
  for (int lang = 0; lang < static_cast<int>(AllLanguages::kLanguageCount); ++lang) {
    shots.push_back(Shoot(lang));
    const engine::Picture& shot = shots.back();
    const std::string file =
        (std::filesystem::temp_directory_path() / ("vx_sample_dialog_" + std::to_string(lang) + ".png")).string();
    shot.WritePng(file);
    int face = 0, ink = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const engine::Color32 p = shot.GetPixel(x, y);
        face += Near(p, {33, 43, 92, 255}, 12);
        ink += p.r > 200 && p.g > 200 && p.b > 200;
      }
    }
    EXPECT_GT(face, (x1 - x0) * (y1 - y0) / 4) << "language " << lang << " " << file;
    // The title, the note and the button's label are near-white glyphs on the dark face.
    EXPECT_GT(ink, 400) << "language " << lang << " " << file;
  }
  for (size_t i = 0; i < shots.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      int different = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) different += !Near(shots[i].GetPixel(x, y), shots[j].GetPixel(x, y), 40);
      }
      EXPECT_GT(different, 300) << "languages " << i << " and " << j << " look alike";
    }
  }
}

}  // namespace
