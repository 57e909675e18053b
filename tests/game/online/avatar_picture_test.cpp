// Other players' pictures: which addresses are fetched, the size a file's header gives before
// anything is decoded (PNG and JPEG), and a header that promises a huge picture refused unread.
#include "game/online/avatar_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/web.h"
#include "engine/render/texture.h"
#include "support/engine_test.h"
#include "support/fake_web.h"

namespace {

TEST(AvatarPicture, OnlyWebAddressesAreFetched) {
  for (const char* yes : {"http://pics.test/a.png", "https://graph.test/1/picture?g&width=128&height=128"})
    EXPECT_TRUE(AvatarPicture::Fetchable(yes)) << yes;
  for (const char* no : {"Null", "", "http://", "file:///etc/passwd", "ftp://pics.test/a.png", " http://x"})
    EXPECT_FALSE(AvatarPicture::Fetchable(no)) << no;
}

TEST(AvatarPicture, TheHeaderGivesTheSizeOfBothKinds) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int width, height;  // 0: no size
  };
  const engine::Picture p(200, 150);
  std::vector<uint8_t> cut = p.EncodeJpg();
  cut.resize(4);
  const Case cases[] = {
      {"png", p.EncodePng(), 200, 150},
      {"jpeg", p.EncodeJpg(), 200, 150},
      {"a jpeg cut before its frame", cut, 0, 0},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, 0, 0},
      {"nothing", {}, 0, 0},
  };
  for (const Case& c : cases) {
    const auto size = AvatarPicture::HeaderSize(c.bytes);
    EXPECT_EQ(size.has_value(), c.width > 0) << c.name;
    if (size) {
      EXPECT_EQ(size->width, c.width) << c.name;
      EXPECT_EQ(size->height, c.height) << c.name;
    }
  }
}

class AvatarPictureDecode : public vxtest::EngineTest {
 protected:
  engine::WebRequestRef Fetched(const std::vector<uint8_t>& body) {
    engine::Web::Install();
    vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
    web.ReplyBytes("http://pics.test/a", 200, body);
    engine::WebRequestRef r = engine::WebRequest::Get("http://pics.test/a");
    while (!r->IsDone()) engine::Web::Poll();
    return r;
  }
};

TEST_F(AvatarPictureDecode, AHeaderPromisingAHugePictureIsNotDecoded) {
  // A small JPEG whose frame header is rewritten to say 30000 x 30000: a decoder would try to
  // make room for that before finding out the data is short.
  std::vector<uint8_t> jpg = engine::Picture(16, 16).EncodeJpg();
  size_t at = 2;
  while (at + 9 < jpg.size() && !(jpg[at] == 0xFF && jpg[at + 1] == 0xC0)) at += 2 + ((jpg[at + 2] << 8) | jpg[at + 3]);
  ASSERT_LT(at + 9, jpg.size()) << "no baseline frame found";
  for (size_t i : {at + 5, at + 7}) {
    jpg[i] = 30000 >> 8;
    jpg[i + 1] = 30000 & 0xFF;
  }
  EXPECT_FALSE(AvatarPicture::Decode(*Fetched(jpg)));

  const auto fine = AvatarPicture::Decode(*Fetched(engine::Picture(16, 16).EncodeJpg()));
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->Width(), 16);
}

}  // namespace
