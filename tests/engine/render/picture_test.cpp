// Pictures without a GPU: rows bottom-up, PNG and JPEG in and out (files upright), refusals
// that leave a picture unchanged, sprites clipped to their picture, and what headless reads.
#include <gtest/gtest.h>

#include "case_name.h"

#include <stb/stb_image.h>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

namespace vxtest {
namespace {

using engine::Color32;
using engine::Picture;

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// Red bottom row, blue top row.
Picture RedUnderBlue(int w, int h) {
  Picture p(w, h);
  // Rows between the two keep the opaque black a new picture starts with. The blue is set last, so
  // it would win in a picture one row high.
  for (int x = 0; x < w; ++x) {
    p.SetPixel(x, 0, kRed);
    p.SetPixel(x, h - 1, kBlue);
  }
  return p;
}

TEST(Picture, StartsOpaqueBlackWithRowZeroAtTheBottom) {
  Picture p(3, 2);
  EXPECT_EQ(p.GetPixel(2, 1), (Color32{0, 0, 0, 255}));
  p.SetPixel(1, 0, kRed);
  // Four bytes a pixel, so pixel (1, 0) starts at byte 4, its red channel.
  EXPECT_EQ(p.Pixels()[4], 255) << "pixel (1, 0) is the second of the first stored row";
  // The top right corner is read again afterwards because clamping the coordinates, instead of
  // ignoring the call, would paint exactly that pixel red.
  p.SetPixel(7, 7, kRed);  // outside: ignored
  EXPECT_EQ(p.GetPixel(2, 1), (Color32{0, 0, 0, 255}));
}

TEST(Picture, PngRoundTripKeepsEveryPixelAndTheFileIsUpright) {
  Picture p = RedUnderBlue(5, 4);
  // A partly transparent pixel shows that alpha survives and that the colours are not multiplied
  // by it on the way.
  p.SetPixel(2, 2, {10, 20, 30, 40});
  std::vector<uint8_t> png = p.EncodePng();
  ASSERT_FALSE(png.empty());

  int w = 0, h = 0, n = 0;
  // The file is decoded here without LoadImage, because a missing flip in both the encoder and the
  // loader would cancel out in the round trip below.
  stbi_uc* file = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_TRUE(file);
  EXPECT_EQ(file[0], 0) << "the file's first row is the picture's top row (blue)";
  EXPECT_EQ(file[2], 255);
  stbi_image_free(file);

  // Starting at another size shows that loading replaces the dimensions as well as the pixels.
  Picture back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  ASSERT_EQ(back.Width(), 5);
  ASSERT_EQ(back.Height(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.GetPixel(x, y), p.GetPixel(x, y)) << x << "," << y;
  }
}

TEST(Picture, JpegIsQuality75WithoutAlphaAndUpright) {
  Picture p = RedUnderBlue(16, 16);
  for (int y = 0; y < 8; ++y) {
    // Alpha 10 is nearly transparent. Blending it against black while encoding would darken the
    // red and fail the colour check below.
    for (int x = 0; x < 16; ++x) p.SetPixel(x, y, {255, 0, 0, 10});
  }
  for (int y = 8; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) p.SetPixel(x, y, kBlue);
  }
  std::vector<uint8_t> jpg = p.EncodeJpg();
  ASSERT_GE(jpg.size(), 4u);
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8) << "a JPEG start-of-image marker";
  Picture back(1, 1);
  ASSERT_TRUE(back.LoadImage(jpg));
  // JPEG is lossy, hence the tolerance of 40 and sample rows 2 and 13, well away from the colour
  // change at row 8.
  EXPECT_LE(ColorDelta(back.GetPixel(4, 2), kRed), 40) << "the bottom stays red";
  EXPECT_LE(ColorDelta(back.GetPixel(4, 13), kBlue), 40) << "the top stays blue";
  EXPECT_EQ(back.GetPixel(4, 2).a, 255) << "alpha is dropped";
}

struct BadImageCase {
  const char* name;
  std::vector<uint8_t> bytes;
};
void PrintTo(const BadImageCase& c, std::ostream* os) { *os << c.name; }

class RefusedImages : public ::testing::TestWithParam<BadImageCase> {};

TEST_P(RefusedImages, LeaveThePictureUnchanged) {
  Picture p = RedUnderBlue(3, 3);
  // A refusal must leave size and pixels as they were, so the loader may not touch the picture
  // until the input has been accepted.
  EXPECT_FALSE(p.LoadImage(GetParam().bytes)) << GetParam().name;
  EXPECT_EQ(p.Width(), 3);
  EXPECT_EQ(p.GetPixel(0, 0), kRed);
}

INSTANTIATE_TEST_SUITE_P(
    Load, RefusedImages,
    ::testing::Values(BadImageCase{"nothing", {}}, BadImageCase{"not an image", {'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3}},
                      BadImageCase{"over 4096 pixels wide", Picture(4097, 1).EncodePng()},
                      BadImageCase{"a truncated PNG",
                                   [] {
                                     auto png = RedUnderBlue(8, 8).EncodePng();
                                     png.resize(png.size() / 2);
                                     return png;
                                   }()},
                      BadImageCase{"over 16 MiB of input", std::vector<uint8_t>(16u * 1024u * 1024u + 1, 0)}),
    vxtest::CaseName());

TEST(Picture, ChangesBumpTheVersionSoTheNextDrawUploads) {
  Picture p(2, 2);
  uint64_t v = p.Version();
  p.SetPixel(0, 0, kRed);
  EXPECT_GT(p.Version(), v);
  v = p.Version();
  // The picture cannot see a write made through what this returns, so the call itself has to count
  // as a change.
  p.MutablePixels()[0] = 1;
  EXPECT_GT(p.Version(), v);
}

struct SpriteCase {
  const char* name;
  // Both are x, y, width and height in pixels, with y counted up from the bottom row.
  engine::PixelRect asked, got;
};
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }

class Sprites : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(Sprites, RectanglesAreClippedToThePicture) {
  auto picture = Picture::Create(60, 80);
  engine::SpriteRef s = engine::Sprite::Create(picture, GetParam().asked, {0.5f, 0.5f});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Rect(), GetParam().got) << GetParam().name;
  EXPECT_EQ(s->GetTexture(), picture);
  // Create is given no value for this, so 100 is the default.
  EXPECT_EQ(s->PixelsPerUnit(), 100);
}

// Clipping cuts the rectangle and does not slide it: 10 to 110 stops at 60, which leaves a width
// of 50, and -20 to 30 starts at 0, which leaves a height of 30. A rectangle wholly outside still
// gives a sprite, with no area, at the picture's far corner.
INSTANTIATE_TEST_SUITE_P(Create, Sprites,
                         ::testing::Values(SpriteCase{"inside", {0, 0, 60, 80}, {0, 0, 60, 80}},
                                           SpriteCase{"too wide", {10, 0, 100, 80}, {10, 0, 50, 80}},
                                           SpriteCase{"below the bottom", {0, -20, 60, 50}, {0, 0, 60, 30}},
                                           SpriteCase{"wholly outside", {100, 100, 5, 5}, {60, 80, 0, 0}}),
                         vxtest::CaseName());

// The result is an empty reference, so a caller with a texture that may be unset has to test what
// it gets back.
TEST(Sprites, ASpriteNeedsATexture) { EXPECT_FALSE(engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0, 0})); }

TEST(Textures, OnlyPicturesArePlainPictures) {
  EXPECT_TRUE(engine::IsPlainPicture(engine::TextureRef(Picture::Create(2, 2))));
  EXPECT_FALSE(engine::IsPlainPicture(engine::TextureRef(engine::RenderTexture::Create(2, 2))));
  // An empty reference answers false, so a caller need not test for one first.
  EXPECT_FALSE(engine::IsPlainPicture(engine::TextureRef()));
}

class Headless : public RenderTest {};

TEST_F(Headless, ReadPixelsGivesBlackWithoutADrawingBackend) {
  auto* camera = engine::CreateObject("Camera")->AddComponent<engine::Camera>();
  camera->target = engine::RenderTexture::Create(60, 80);
  Picture p(60, 80);
  // The odd fill makes sure that the opaque black found afterwards was written by ReadPixels and
  // not left from before.
  p.Fill({7, 7, 7, 7});
  ASSERT_TRUE(p.ReadPixels(*camera, 0, 0, 60, 80));
  EXPECT_EQ(p.GetPixel(30, 40), (Color32{0, 0, 0, 255}));
}

TEST_F(Headless, RenderValuesAreKeptAsSet) {
  engine::RenderSettings::SetFog({0.1f, 0.2f, 0.3f, 1}, 70, 130);
  EXPECT_EQ(engine::RenderSettings::FogStart(), 70);
  EXPECT_EQ(engine::RenderSettings::FogEnd(), 130);
  // SetFog is enough to have fog read as enabled. No separate call turns it on.
  EXPECT_TRUE(engine::RenderSettings::FogEnabled());
  engine::MaterialRef sky = engine::RenderSettings::Sky();
  sky->SetFloat("_Rotation", 42);
  // The value set through the first reference shows up through a new one, so Sky hands out the
  // shared material and not a copy.
  EXPECT_EQ(engine::RenderSettings::Sky()->GetFloat("_Rotation"), 42);
  // The second argument is what comes back for a name that has no value.
  EXPECT_EQ(sky->GetFloat("_Unknown", -1), -1);
}

}  // namespace
}  // namespace vxtest
