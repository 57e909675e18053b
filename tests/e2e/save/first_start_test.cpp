// The real binary on a fresh data folder: a first start, a second start, a hand-edited save, and
// the command line's refusals.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/store/settings_store.h"
#include "game/core/save_load_data.h"
#include "support/run_game.h"
#include "support/saved_progress.h"
#include "support/server_address.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using vxtest::GameRun;
using vxtest::RunGame;

// The JSON parser throws on empty or malformed input, so a dump the game did not write ends the
// test here with an exception instead of giving an empty object.
json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return json::parse(in);
}

class GameBinary : public ::testing::Test {
 protected:
  json StartAndDump(const std::string& name, const std::string& extra = "") {
    fs::path out = dir_ / name;
    GameRun r = RunGame("--headless --seconds 3 --data-dir " + (dir_ / "data").string() + " --dump " + out.string() +
                        " --lang en " + extra);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return ReadJson(out);
  }

  // Changes the plain copy of a saved value behind the game's back.
  void EditStoredText(const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "data" / "settings.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE settings SET text_value = ?1 WHERE key = ?2", -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(st, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    EXPECT_EQ(sqlite3_changes(db), 1) << key << " was not in the store";
    sqlite3_finalize(st);
    sqlite3_close(db);
  }

  // Saves a value the way the game does, enciphered with this data folder's device key.
  void SaveAsTheGameWould(const fs::path& data, const std::string& key, const std::string& value) {
    // The key comes from the folder's device id, so the game must have started on the folder once
    // before this is called.
    ASSERT_TRUE(vxtest::SaveAsTheGameWould(data, {{key, value}})) << "no device id in " << data;
  }

  // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
  // its path from this one.
  vxtest::TempDir temp_{"vx-e2e"};
  fs::path dir_ = temp_.path();
};

TEST_F(GameBinary, FirstStartShowsAFreshPlayer) {
  json d = StartAndDump("first.json");
  const json& m = d["modules"];
  EXPECT_EQ(m["totalKey"], 0);
  EXPECT_EQ(m["totalCoin"], 0);
  EXPECT_EQ(m["totalSkis"], 5);
  EXPECT_EQ(m["totalHeadStart"], 3);
  EXPECT_EQ(m["totalScoreBooster"], 0);
  EXPECT_EQ(m["totalScore"], 100);
  EXPECT_EQ(m["codeHeroUse"], "001");
  EXPECT_EQ(m["codeSkisUse"], "001");
  EXPECT_EQ(m["gameGuide"], "YES");
  // The count includes the start in progress, so a fresh player reads 1 and not 0.
  EXPECT_EQ(m["totalUseGame"], 1);
  EXPECT_EQ(m["statusGame"], "menu");
  EXPECT_EQ(m["fbName"], "No name");
  EXPECT_TRUE(d["hero"].is_null());
  EXPECT_EQ(d["engine"]["frameCount"], 180) << "--seconds 3 is 180 frames of 1/60 s";
  EXPECT_EQ(d["engine"]["timeScale"], 1);
  EXPECT_TRUE(fs::exists(dir_ / "data" / "device-id"));
}

TEST_F(GameBinary, SecondStartCountsAndKeepsEverything) {
  json first = StartAndDump("first.json");
  json second = StartAndDump("second.json");
  EXPECT_EQ(second["modules"]["totalUseGame"], 2);
  json a = first["modules"], b = second["modules"];
  // The start count and the new-day flags are meant to differ between the two starts.
  for (const char* k : {"totalUseGame", "newMissions", "newChallenge"}) {
    a.erase(k);
    b.erase(k);
  }
  EXPECT_EQ(vxtest::WithoutServerAddress(a), vxtest::WithoutServerAddress(b))
      << "a second start on the same folder must load what the first saved";
}

TEST_F(GameBinary, SavedValuesLoadAndEditedOrForeignOnesLoadAsDefaults) {
  // Run for its side effect: it creates the device id and the store that the two saves below write
  // to.
  StartAndDump("first.json");
  SaveAsTheGameWould(dir_ / "data", "SaveCoin", "4321");
  SaveAsTheGameWould(dir_ / "data", "SaveHeadStart", "7");
  json saved = StartAndDump("saved.json");
  EXPECT_EQ(saved["modules"]["totalCoin"], 4321);
  EXPECT_EQ(saved["modules"]["totalHeadStart"], 7);

  // A store copied to another device: its enciphered copies do not match that device's key.
  fs::create_directories(dir_ / "other");
  // The store is copied after the saves, so it holds 4321 coins. With a different device id beside
  // it, the coins must come back as the fresh player's 0.
  std::ofstream(dir_ / "other" / "device-id") << "ffffffff-0000-4000-8000-000000000000\n";
  fs::copy_file(dir_ / "data" / "settings.sqlite3", dir_ / "other" / "settings.sqlite3");
  fs::path out = dir_ / "foreign.json";
  GameRun r = RunGame("--headless --frames 2 --data-dir " + (dir_ / "other").string() + " --dump " + out.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadJson(out)["modules"]["totalCoin"], 0);

  // The enciphered copy still says 4321. Head starts were saved as 7 and not the default 3, so
  // reading 7 below proves that value was loaded.
  EditStoredText("SaveCoin", "9999");  // the plain copy no longer agrees with the enciphered one
  json edited = StartAndDump("edited.json");
  EXPECT_EQ(edited["modules"]["totalCoin"], 0);
  EXPECT_EQ(edited["modules"]["totalHeadStart"], 7) << "only the edited value is lost";
}

TEST_F(GameBinary, PeriodicDumpsAreNamedByTheirTime) {
  fs::path out = dir_ / "out.json";
  GameRun r = RunGame("--headless --seconds 2 --data-dir " + (dir_ / "data").string() + " --dump " + out.string() +
                      " --dump-every 1");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir_ / "out.1.0.json"));
  EXPECT_TRUE(fs::exists(out));
  EXPECT_EQ(ReadJson(dir_ / "out.1.0.json")["engine"]["frameCount"], 60);
}

TEST_F(GameBinary, SameSeedGivesTheSameDump) {
  json a = StartAndDump("a.json", "--seed 9");
  fs::remove_all(dir_ / "data");
  json b = StartAndDump("b.json", "--seed 9");
  EXPECT_EQ(vxtest::WithoutServerAddress(a), vxtest::WithoutServerAddress(b));
}

TEST(CommandLine, BadFlagsExitWithCodeTwoAndOneLine) {
  const char* bad[] = {"--frobnicate",   "--frames",         "--frames -3",    "--frames 1x",    "--seconds abc",
                       "--lang klingon", "--log-level loud", "--headless=yes", "--geometry 100", "--dump-every 1"};
  for (const char* args : bad) {
    GameRun r = RunGame(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << ": " << r.output;
  }
  GameRun help = RunGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--dump"), std::string::npos);
}

}  // namespace
