// The game on a data folder it cannot write to: a read-only mount, and a disk that is full. It
// must start, reach the menu, play, quit cleanly and tell the player once that progress cannot be
// saved. Root ignores file modes, so the folders are real mounts (a small tmpfs, remounted
// read-only or filled to the last byte); where mounting is not allowed the tests skip.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kCannotSave = "progress cannot be saved";

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Fills the file system holding `dir` until it refuses another byte.
void FillUp(const fs::path& dir) {
  std::ofstream filler(dir / "filler", std::ios::binary);
  const std::string block(4096, 'f');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  // What is left is smaller than a block; take it byte by byte.
  std::ofstream tail(dir / "filler-tail", std::ios::binary);
  while (tail.put('f')) tail.flush();
}

class UnwritableFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(mountPoint_);
    if (mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                   << "); the read-only and full-disk runs need a mount, as root ignores file modes";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(mountPoint_.c_str(), MNT_DETACH);
  }

  // A returning player's folder on the mount: the tutorial done, coins and a best score saved.
  void ReturningPlayer() {
    vxtest::GameRun first = vxtest::RunGame("--headless --frames 2 --data-dir " + Data());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(
        vxtest::SaveAsTheGameWould(Data(), {{"SaveGameGuide", "NO"}, {"SaveCoin", "777"}, {"SaveScore", "4321"}}));
  }

  void MakeReadOnly() {
    ASSERT_EQ(mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    ASSERT_FALSE(std::ofstream(mountPoint_ / "probe")) << "the read-only mount took a write";
  }

  // Starts on the folder and taps to play; a returning player meets the first obstacle about two
  // seconds into the run, so the session ends while the run is on.
  vxtest::GameRun TapAndPlay() {
    std::ofstream(dir_ / "input.txt") << "5.0 tap 240 400\n";
    vxtest::GameRun r = vxtest::RunGame("--headless --seconds 7.5 --lang en --data-dir " + Data() + " --input " +
                                        (dir_ / "input.txt").string() + " --dump " + (dir_ / "out.json").string());
    std::ifstream in(dir_ / "out.json");
    dump_ = json::parse(in, nullptr, false);
    return r;
  }

  std::string Data() const { return mountPoint_.string(); }

  vxtest::TempDir temp_{"vx-faults"};
  fs::path dir_ = temp_.path();
  fs::path mountPoint_ = dir_ / "mnt";
  bool mounted_ = false;
  json dump_;
};

TEST_F(UnwritableFolder, TheGamePlaysAndSaysOnceThatProgressCannotBeSaved) {
  struct Case {
    const char* name;
    bool returning;  // a returning player's folder, or a first start on an empty one
    bool readOnly;   // else a full disk
  };
  const Case cases[] = {
      {"a returning player on a read-only folder", true, true},
      {"a returning player whose disk is full", true, false},
      {"a first start on a full disk", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!mounted_) return;
    // A fresh tmpfs for each case.
    umount2(mountPoint_.c_str(), MNT_DETACH);
    ASSERT_EQ(mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
    if (c.returning) ReturningPlayer();
    if (HasFatalFailure()) return;
    if (c.readOnly) {
      MakeReadOnly();
    } else {
      FillUp(mountPoint_);
    }
    if (HasFatalFailure()) return;

    const vxtest::GameRun r = TapAndPlay();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(r.output, kCannotSave), 1u) << r.output;
    ASSERT_FALSE(dump_.is_discarded()) << r.output;
    EXPECT_EQ(dump_["modules"]["statusGame"], "play") << r.output;
    if (c.returning) {
      // What is on the folder still loads: the player keeps seeing the progress made.
      EXPECT_EQ(dump_["modules"]["totalCoin"], 777);
      EXPECT_EQ(dump_["modules"]["totalScore"], 4321);
    }
    EXPECT_EQ(r.output.find("is damaged"), std::string::npos) << "nothing was damaged; nothing may be moved\n"
                                                              << r.output;
  }
}

}  // namespace
