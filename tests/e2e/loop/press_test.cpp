// Driving the interface by name through the real binary: the dump's "ui" says which page and
// dialogs are up and what a finger could press, and press lines press it by object name or by
// the label a player reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/scenario_run.h"

using nlohmann::json;

namespace {

// The menu is up about 3.6 s after the start; the run about 2.5 s after tap to play.
constexpr double kMenuUp = 5.0;
constexpr double kRunning = 9.0;

class Press : public vxtest::ScenarioRun {};

using vxtest::At;

std::vector<std::string> Names(const json& ui) {
  std::vector<std::string> names;
  for (const json& e : ui["shown"]) names.push_back(e["name"].get<std::string>());
  return names;
}
bool Has(const json& list, const std::string& name) {
  return std::find(list.begin(), list.end(), json(name)) != list.end();
}
const json* Shown(const json& ui, const std::string& name) {
  for (const json& e : ui["shown"]) {
    if (e["name"] == name) return &e;
  }
  return nullptr;
}

TEST_F(Press, TheMenusDumpNamesItsPageNoDialogAndWhatAFingerCanReach) {
  const json d = Play("", kMenuUp);
  const json& ui = d["ui"];
  EXPECT_EQ(ui["pages"], json::array({"containMainGame"})) << ui.dump();
  EXPECT_EQ(ui["dialogs"], json::array()) << ui.dump();
  ASSERT_TRUE(ui["shown"].is_array());
  for (const json& e : ui["shown"]) {
    EXPECT_TRUE(e["name"].is_string() && e["text"].is_string() && e["enabled"].is_boolean()) << e.dump();
    ASSERT_EQ(e["rect"].size(), 4u) << e.dump();
  }
  // The whole menu is tap to play, over the run's touch area: both cover the 480 x 800 canvas.
  const json* menu = Shown(ui, "ContainUIMenu");
  ASSERT_NE(menu, nullptr) << ui.dump();
  EXPECT_EQ((*menu)["rect"], json::array({0, 0, 480, 800}));
  EXPECT_EQ((*menu)["enabled"], true);
  const std::vector<std::string> names = Names(ui);
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("ContainUIMenu"), at("TouchArea")) << "the menu is over the touch area, listed first";
}

TEST_F(Press, ThePauseButtonByNameThenTheDialogsCloseButtonPauseAndResumeARun) {
  const json last = Play(At(kMenuUp, "press ContainUIMenu") + At(kRunning, "press ButtonPauseGame") +
                             At(kRunning + 1, "press ButtonClose"),
                         kRunning + 5, 0.5);
  EXPECT_EQ(last_.output.find("INPUT:"), std::string::npos) << last_.output;
  const json& before = periodic_.at(kRunning - 0.5);
  EXPECT_EQ(before["modules"]["statusGame"], "play");
  EXPECT_EQ(before["ui"]["dialogs"], json::array());
  ASSERT_NE(Shown(before["ui"], "ButtonPauseGame"), nullptr) << before["ui"].dump();

  const json& paused = periodic_.at(kRunning + 0.5);
  EXPECT_EQ(paused["engine"]["timeScale"], 0);
  EXPECT_TRUE(Has(paused["ui"]["dialogs"], "mesPauseGame")) << paused["ui"].dump();
  const json* close = Shown(paused["ui"], "ButtonClose");
  ASSERT_NE(close, nullptr) << paused["ui"].dump();
  EXPECT_EQ((*close)["enabled"], true);
  // The dialog is over the run: its buttons come before the pause button.
  const std::vector<std::string> names = Names(paused["ui"]);
  EXPECT_LT(std::find(names.begin(), names.end(), "ButtonClose"),
            std::find(names.begin(), names.end(), "ButtonPauseGame"));

  EXPECT_FALSE(Has(periodic_.at(kRunning + 1.5)["ui"]["dialogs"], "mesPauseGame")) << "closed by the press";
  EXPECT_EQ(last["engine"]["timeScale"], 1) << "running again after the count-down";
  EXPECT_EQ(last["modules"]["statusGame"], "play");
}

TEST_F(Press, TheHomeButtonByItsLabelEndsTheRunAtTheMenu) {
  const json d =
      Play(At(kMenuUp, "tap 240 400") + At(kRunning, "press ButtonPauseGame") + At(kRunning + 1, "press \"HOME\""),
           kRunning + 3);
  EXPECT_EQ(last_.output.find("INPUT:"), std::string::npos) << last_.output;
  EXPECT_EQ(d["modules"]["statusGame"], "menu");
  EXPECT_FALSE(Has(d["ui"]["dialogs"], "mesPauseGame"));
}

TEST_F(Press, APressOfWhatIsNotShownSaysSoOnceAndTheScriptGoesOn) {
  // The pause button is on the run's overlay, not the menu's; the tap after it still plays.
  const json d = Play(At(kMenuUp, "press ButtonPauseGame") + At(kMenuUp + 0.5, "tap 240 400"), kRunning);
  EXPECT_NE(last_.output.find("INPUT: press ButtonPauseGame (line 1, 5 s): nothing shown by that name"),
            std::string::npos)
      << last_.output;
  EXPECT_EQ(d["modules"]["statusGame"], "play");
}

}  // namespace
