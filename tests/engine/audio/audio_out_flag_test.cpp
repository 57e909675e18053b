// The real binary's --audio-out: a headless run writes what it played, and the menu music makes
// sure it is never silence.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

TEST(AudioOutFlag, HeadlessRunWritesItsMusic) {
  vxtest::TempDir dir("vx-audio-out");
  const std::string wav = dir.str() + "/a.wav";
  const std::string cmd = std::string(VX_GAME_BINARY) + " --headless --seconds 4 --data-dir " + dir.str() +
                          "/data --audio-out " + wav + " > /dev/null 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(std::string(bytes.data() + 8, 4), "WAVE");
  // Four seconds of 48 kHz stereo 16-bit, after the 44-byte header.
  EXPECT_EQ(bytes.size() - 44, 4u * 48000 * 2 * 2);
  // The last second: the loading screen is silent, the menu (open by then) plays its music.
  const size_t lastSecond = bytes.size() - 48000 * 2 * 2;
  double energy = 0;
  for (size_t i = lastSecond; i + 1 < bytes.size(); i += 2) {
    int16_t v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    energy += static_cast<double>(v) * v;
  }
  double rms = std::sqrt(energy / static_cast<double>((bytes.size() - lastSecond) / 2)) / 32768.0;
  EXPECT_GT(rms, 0.01) << "the menu music should be playing";
}

}  // namespace
